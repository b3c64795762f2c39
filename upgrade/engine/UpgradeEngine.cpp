#include "Boundary.h"
#include "UpgradeEngine.h"

#include "Application.h"
#include "DownloadFolder.h"
#include "EngineWindow.h"
#include "Exceptions.h"
#include "HelperFile.h"
#include "InternetUtilsWin.h"
#include "LocalDate.h"
#include "Process.h"

namespace {

// Milliseconds between looks at a running transfer.
constexpr UINT StallCheckPeriod = 500;

} // namespace

TupUpgradeEngine::TupUpgradeEngine(TComponent* owner, IUpgradeEngineUi& ui)
    : TupCustomHTTP(owner), FUi(ui)
{
    HideOutputFile = true;
    AttachTransferHandlers();
    DeleteFileA(SelfUpgraderPath().c_str());
    VersionDate = DateToInfoDate(CurrentLocalDate());
    Wizard.SetLanguage(wlAuto);
    FWindow = std::make_unique<TEngineWindow>(
        [this](UINT message, WPARAM wParam, LPARAM, LRESULT& result) { return TimerWndProc(message, wParam, result); });
    // A server that stops answering must not hold the upgrade for ever.
    Timeouts.ConnectTimeout = 30000;
    Timeouts.ReceiveTimeout = 60000;
    ProgramPath = ProgramFileName();
    OnlineTest = IsInternetConnected;
    OpenOfferPage = [](const std::string& url) { BrowseURL(url, true); };
}

TupUpgradeEngine::~TupUpgradeEngine()
{
    FLife.reset();
    Abort();
    FWindow.reset();
    // The windows serve this engine: none may call it once it is gone.
    FUi.CloseWindows();
}

void TupUpgradeEngine::SetAutoCheck(bool autoCheck)
{
    if (autoCheck == FAutoCheck)
        return;
    FAutoCheck = autoCheck;
    // Switched on again, it is armed again, also after a check it started.
    if (autoCheck)
        FAutoCheckRunning = false;
    UpdateAutoCheckTimer();
}

void TupUpgradeEngine::SetRestartParams(const std::string& params)
{
    FRestartParams = params.empty() ? " " : params;
}

void TupUpgradeEngine::UpdateAutoCheckTimer()
{
    FWindow->StopTimer(AutoCheckTimer);
    if (!FAutoCheck || FAutoCheckRunning || FWindow->StartTimer(AutoCheckTimer, AutoCheckPeriod))
        return;
    // Nothing is armed, so the automatic check reads as off: switching it on tries again.
    FAutoCheck = false;
    throw Exception("Not enough timers available");
}

bool TupUpgradeEngine::TimerWndProc(UINT message, WPARAM wParam, LRESULT& result)
{
    // The session may end.
    if (message == WM_QUERYENDSESSION) {
        result = 1;
        return true;
    }
    if (message != WM_TIMER && message != SilentFailureNote)
        return false;
    // Nothing may cross the window procedure: errors go to the application's report.
    try {
        if (message == SilentFailureNote)
            CheckSilentFailure(wParam);
        else if (wParam == AutoCheckTimer)
            AutoCheckTick();
        else if (wParam == StallTimer)
            StallTick();
    } catch (...) {
        ReportCurrentError();
    }
    return true;
}

void TupUpgradeEngine::AutoCheckTick()
{
    if (!(OnlineTest && OnlineTest()) || !FAutoCheck)
        return;
    FAutoCheckRunning = true;
    UpdateAutoCheckTimer();
    StartCheck();
    FAutoStarted = true;
}

bool TupUpgradeEngine::StartCheck()
{
    FAborted = false;
    FAutoStarted = false;
    if (Busy())
        return true;
    SetReadingInfo(true);
    URL = InfoFileURL;
    OutputFileName.clear();
    return StartTransfer();
}

bool TupUpgradeEngine::StartTransfer()
{
    ++FTransferSerial;
    FLastActivityTick = GetTickCount();
    FLastBytesRead = 0;
    FAnnouncedSize = 0;
    if (!Start())
        return false;
    FWindow->StartTimer(StallTimer, StallCheckPeriod);
    return true;
}

void TupUpgradeEngine::StallTick()
{
    if (!Busy()) {
        FWindow->StopTimer(StallTimer);
        return;
    }
    // A handler that waits for the user holds the transfer, not the server.
    if (FHandlersRunning > 0 || GetTickCount() - FLastActivityTick <= StallTimeout)
        return;
    StopTransfer();
    if (FReadingInfo)
        HostUnreachable();
    else
        LoseConnection();
}

void TupUpgradeEngine::SetReadingInfo(bool readingInfo)
{
    FReadingInfo = readingInfo;
    UseCache = !readingInfo;
}

std::string TupUpgradeEngine::ProgramFolder() const
{
    return ProgramPath.substr(0, ProgramPath.find_last_of('\\') + 1);
}

void TupUpgradeEngine::CancelUpgrade()
{
    FAborted = true;
    StopUpgrade();
    if (OnAborted)
        OnAborted(this);
}

void TupUpgradeEngine::StopUpgrade()
{
    StopTransfer();
    FUi.CloseWindows();
}

void TupUpgradeEngine::StopTransfer()
{
    // An aborted transfer keeps its output file: a part of a file is no download.
    const bool partialFile = Busy() && !FReadingInfo;
    Abort();
    FWindow->StopTimer(StallTimer);
    if (partialFile)
        DeleteDownload(FLocalFileName);
}

void TupUpgradeEngine::CheckAfterRestart(const std::string& firstArgument)
{
    if (OnAfterRestart && firstArgument == FRestartParams)
        OnAfterRestart(this);
}
