#pragma once
// Finds out whether a newer version of the program is published, downloads its files next to
// the program as ".uTMP" files, and hands over to the self-upgrade helper. Every step is
// reported through events; ShowMessages chooses what the engine also tells the user itself,
// through its windows.

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CustomHttp.h"
#include "UpgradeEngineTypes.h"
#include "UpgradeEngineUi.h"
#include "WizardEngine.h"

class TEngineWindow;
class THelperFile;
class TStream;

// The wizard's settings (Wizard, WizardWndVisible, WizardAutoClickUsed, WizardAutoClickTickCount)
// are the ones its windows read.
class TupUpgradeEngine : public TupCustomHTTP, public TupWizardEngine {
    VOKARO_CLASS_NAME(TupUpgradeEngine)
public:
    // The windows are the engine's way to the user; they must outlive it.
    TupUpgradeEngine(TComponent* owner, IUpgradeEngineUi& ui);
    // Cuts the running transfer off first: no handler runs on a half-destroyed engine.
    ~TupUpgradeEngine() override;

    bool AutoCheck() const { return FAutoCheck; }
    // Raises "Not enough timers available" when the platform refuses the check timer; the
    // automatic check then stays off.
    void SetAutoCheck(bool autoCheck);
    TupUpgradeInfo InfoFile;
    std::string InfoFileURL = "http://";
    const std::string& RestartParams() const { return FRestartParams; }
    // An empty text is stored as one blank.
    void SetRestartParams(const std::string& params);
    // Whether RestartParams would be saved with stored form data.
    bool RestartParamsStored() const { return FRestartParams != DefaultRestartParams; }
    TupMiscFilesUpgradeBehavior MiscFilesUpgrade = mfuAlwaysDownload;
    TupUpgradeVersionControl VersionControl = byDate;
    std::string VersionDate;
    bool VersionDateAutoSet() const { return FVersionDateAutoSet; }
    // At run time only the flag changes.
    void SetVersionDateAutoSet(bool autoSet) { FVersionDateAutoSet = autoSet; }
    std::string VersionNumber;
    TupUpgradeShowMessages ShowMessages{75};
    bool RestartNeeded = true;

    TUPBeginUpgradeEvent OnBeginUpgrade;
    TNotifyEvent OnEndUpgrade;
    TNotifyEvent OnLaterUpgrade;
    TUPProgressEvent OnProgress;
    TUPFileStartEvent OnFileStart;
    TUPFileDoneEvent OnFileDone;
    TNotifyEvent OnDoOwnCloseAppMethod;
    TNotifyEvent OnAfterRestart;
    TNotifyEvent OnAborted;
    TNotifyEvent OnConnLost;
    TUPHostUnreachableEvent OnHostUnreachable;
    TNotifyEvent OnNoUpdateAvailable;
    TNotifyEvent OnNoInfoFile;
    TUPLostFileEvent OnLostFile;
    TupHTTPPasswordRequestEvent OnPasswordRequest;

    // Starts a check; true without doing anything while a transfer runs.
    bool StartCheck();
    // Stops a running check or download and raises OnAborted.
    void CancelUpgrade() override;
    TupLoginComponent& Credentials() override { return *this; }
    // The version (or date, by VersionControl) the last information file offered.
    const std::string& OfferedVersion() const { return FOfferedVersion; }
    // Raises OnAfterRestart when the program's first command-line argument is RestartParams.
    void CheckAfterRestart(const std::string& firstArgument);

    // The running program's file; the downloads go into its folder, and a self-upgrade must
    // bring a newer version of it. The module's own file unless set otherwise.
    std::string ProgramPath;
    // Whether the machine is online, asked by the automatic check; the platform's answer
    // unless set otherwise.
    std::function<bool()> OnlineTest;
    // Opens the page of a redirect offer; the associated web browser unless set otherwise.
    std::function<void(const std::string& url)> OpenOfferPage;
    // Milliseconds between the automatic check's online tests.
    uint32_t AutoCheckPeriod = 10000;
    // Milliseconds without a new byte after which a transfer counts as a lost connection.
    uint32_t StallTimeout = 120000;
    // The largest information file read.
    static constexpr uint64_t MaxInfoFileSize = 64 * 1024;
    static constexpr const char* DefaultRestartParams = "/afterupgrade";

private:
    // Posted after a transfer's general error, to see whether a specific one followed.
    static constexpr UINT SilentFailureNote = WM_APP + 1;
    static constexpr UINT_PTR AutoCheckTimer = 1;
    // Watches a running transfer for new bytes.
    static constexpr UINT_PTR StallTimer = 2;

    bool TimerWndProc(UINT message, WPARAM wParam, LRESULT& result);
    void UpdateAutoCheckTimer();
    void AutoCheckTick();
    void StallTick();
    void AttachTransferHandlers();
    void SetReadingInfo(bool readingInfo);
    // Start, with the stall watch armed.
    bool StartTransfer();
    std::string ProgramFolder() const;
    std::string Text(int slot) const { return FUi.UpgraderText(slot); }

    void ProcessInfoFile(TStream& stream);
    void InfoFileMissing();
    void DownloadNextFile(bool first);
    void LoseFile(int32_t errorCode);
    void LoseConnection();
    void HostUnreachable();
    void StopUpgrade();
    // Abort, and a partly fetched file removed.
    void StopTransfer();

    // Counts a handler of the running transfer as under way, and the time it took as activity.
    class THandlerScope {
    public:
        explicit THandlerScope(TupUpgradeEngine& engine) : FEngine(engine), FLife(engine.FLife)
        {
            ++FEngine.FHandlersRunning;
        }
        ~THandlerScope()
        {
            if (FLife.expired())
                return;
            --FEngine.FHandlersRunning;
            FEngine.FLastActivityTick = GetTickCount();
        }
        THandlerScope(const THandlerScope&) = delete;
        THandlerScope& operator=(const THandlerScope&) = delete;

    private:
        TupUpgradeEngine& FEngine;
        const std::weak_ptr<char> FLife;
    };

    void HeaderInfo(uint64_t fileSize, double lastModified, bool& continueDownload);
    void DownloadProgress(uint64_t fileSize, uint64_t bytesRead, uint32_t elapsed, int32_t left, uint8_t percent,
                          float rate);
    void Done(TStream* stream, uint64_t bytesRead);
    void FileDone(TStream* stream, uint64_t bytesRead);
    void HTTPError(int32_t statusCode);
    void AuthorizationRequest(const std::string& realm, bool& tryAgain);
    void CheckSilentFailure(WPARAM transferSerial);

    void FinishUpgrade();
    bool PrepareRestart();
    bool DownloadedProgramAcceptable() const;
    void RunSelfUpgrader(const std::string& argument);
    void DeleteDownloadedFiles();

    IUpgradeEngineUi& FUi;
    std::unique_ptr<TEngineWindow> FWindow;
    bool FAutoCheck = false;
    std::string FRestartParams = DefaultRestartParams;
    std::string FOfferedVersion;
    bool FVersionDateAutoSet = true;

    std::vector<std::string> FUpgradeFiles;
    size_t FFileIndex = 0;
    std::string FLocalFileName;
    double FFileTime = 0;
    uint64_t FAnnouncedSize = 0;
    bool FReadingInfo = false;
    TupUpgradeMethod FOfferMethod = umSelfUpgrade;
    bool FAborted = false;
    bool FAutoCheckRunning = false;
    bool FAutoStarted = false;

    // Counts the transfers started, so that a note posted for one is not taken for another.
    WPARAM FTransferSerial = 0;
    // The transfer whose completion raised only its general error so far.
    WPARAM FSilentFailure = 0;
    DWORD FLastActivityTick = 0;
    // Handlers of the running transfer's events under way; the stall watch waits for them.
    int FHandlersRunning = 0;
    uint64_t FLastBytesRead = 0;
    // The helper written and checked for the restart, until it is started.
    std::unique_ptr<THelperFile> FHelper;
    // Gone once destruction begins: code that raised an event looks here before it goes on.
    std::shared_ptr<char> FLife = std::make_shared<char>();
};
