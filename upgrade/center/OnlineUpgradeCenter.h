#pragma once
// The upgrade center: a hidden window that owns the upgrade engine, asks the service's server
// for a newer version at a random moment within four minutes of the start and every two hours
// after, downloads a program offer silently and ends the program for the helper's restart, or
// shows a page offer in a prompt.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "CenterClock.h"
#include "ExtControls.h"
#include "Form.h"
#include "Timer.h"
#include "UpgradeCenterHost.h"
#include "UpgradeEngine.h"

class TfmOnlineUpgradeCenter : public TForm {
    VOKARO_CLASS_NAME(TfmOnlineUpgradeCenter)
public:
    // The host must outlive the center. The window is made at once; it is never shown.
    TfmOnlineUpgradeCenter(TComponent* owner, IUpgradeCenterHost& host, TCenterClock clock = TCenterClock::System());
    ~TfmOnlineUpgradeCenter() override;

    TPanel* pnlInfo = nullptr;
    TProgressBar* pbDownProgress = nullptr;
    TTimer* tmUpgradeCheck = nullptr;

    uint32_t LastCheckTick = 0;
    uint32_t CheckInterval = 0;
    bool DownloadAllowed = false;
    bool CanCloseCenter = false;
    // After the program came back as the version its last restart was for.
    TNotifyEvent OnRestarted;
    // The download is complete and the restart is about to happen.
    TNotifyEvent OnUpgradeReady;
    TupUpgradeEngine* Engine = nullptr;

    // Opens an offered page in the web browser, the address given as one quoted argument.
    std::function<void(const std::string& page)> OpenPage;

    void StartChecking();
    // Stops the timer and the engine for good: nothing is scheduled any more.
    void StopChecking();

    void ConfigureEngine();
    void ResetCenter();
    void PlaceCenterWindow();
    void SetDownloadAllowed(bool allowed);
    void PrepareCheck();
    void StartEngineCheck();
    bool DecideOffer(const std::string& upgradeMsg, const std::vector<std::string>& files);
    void PrepareRestart();
    void ScheduleNextCheck();

    void tmUpgradeCheckTimer(TComponent* Sender);
    void updMainBeginUpgrade(TComponent* Sender, const std::string& UpgradeMsg, TupUpgradeMethod UpgradeMethod,
                             const std::vector<std::string>& Files, bool& CanUpgrade);
    void updMainProgress(TComponent* Sender, const std::string& FileURL, uint64_t FileSize, uint64_t BytesRead,
                         uint32_t ElapsedTime, int32_t EstimatedTimeLeft, uint8_t PercentsDone,
                         uint8_t TotalPercentsDone, float TransferRate);
    void updMainEndUpgrade(TComponent* Sender);
    // Every other way a check or a download ends.
    void updMainCheckEnded(TComponent* Sender);
    // Also the end of a restart whose helper could not be started.
    void updMainAborted(TComponent* Sender);

protected:
    void ReadDesign() override;

private:
    void FormCreate(TComponent* Sender);
    void FormCloseQuery(TComponent* Sender, bool& CanClose);
    void FormClose(TComponent* Sender, TCloseAction& Action);
    void AttachEngineHandlers();
    // The version text of the running program's file, "-1.-1.-1.-1" when it has none.
    std::string OwnVersion();
    // Once, at the first tick: tells OnRestarted when the last restart brought its version.
    void NoticeRestart();
    // The helper could not be started: the program runs on as before the download, and that
    // offer waits for the program's next start.
    void ResumeAfterFailedRestart();

    IUpgradeCenterHost& FHost;
    TCenterClock FClock;
    bool FStopped = false;
    bool FRestartNoticed = false;
    // Between PrepareRestart and the helper's start.
    bool FRestarting = false;
    // The kept offer PrepareRestart replaced, and the offer whose restart could not begin.
    std::string FOfferBeforeRestart;
    std::string FFailedRestartOffer;
};

// The one center, empty until the main window creates it.
extern TfmOnlineUpgradeCenter* fmOnlineUpgradeCenter;

// The switches of a silent setup, also given to the program that the helper starts.
constexpr const char* SilentSetupSwitches = "/VERYSILENT /SUPPRESSMSGBOXES /LOG /NOCANCEL /NORESTART /RESTARTEXITCODE=0";
