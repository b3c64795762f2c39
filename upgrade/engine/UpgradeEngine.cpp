#include "UpgradeEngine.h"

#include "Application.h"
#include "DownloadFolder.h"
#include "EngineWindow.h"
#include "Exceptions.h"
#include "HelperFile.h"
#include "InternetUtilsWin.h"
#include "Process.h"

namespace {

constexpr UINT StallCheckPeriod = 500;

double Today()
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    FILETIME file;
    SystemTimeToFileTime(&now, &file);
    ULARGE_INTEGER ticks;
    ticks.LowPart = file.dwLowDateTime;
    ticks.HighPart = file.dwHighDateTime;
    // 100-ns ticks since 1601-01-01; days since 1899-12-30 lie 109205 days later.
    return static_cast<double>(ticks.QuadPart / 864000000000ULL) - 109205;
}

} // namespace

void TupUpgradeWizard::SetLanguage(TupUpgradeLanguage language)
{
    FLanguage = language;
    FUi.SelectLanguage(language);
}

void TupUpgradeWizard::SetSidePicture(HBITMAP picture)
{
    FSidePicture.Reset(picture == nullptr
                           ? nullptr
                           : static_cast<HBITMAP>(CopyImage(picture, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
}

TupUpgradeEngine::TupUpgradeEngine(TComponent* owner, IUpgradeEngineUi& ui)
    : TupCustomHTTP(owner), Wizard(ui), FUi(ui)
{
    HideOutputFile = true;
    AttachTransferHandlers();
    DeleteFileA(SelfUpgraderPath().c_str());
    VersionDate = DateToInfoDate(Today());
    Wizard.SetLanguage(wlAuto);
    FWindow = std::make_unique<TEngineWindow>(
        [this](UINT message, WPARAM wParam, LPARAM lParam) { return TimerWndProc(message, wParam, lParam); });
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
    FAutoCheck = false;
    FWindow.reset();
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
    const std::string value = params.empty() ? " " : params;
    if (value != FRestartParams)
        FRestartParams = value;
}

void TupUpgradeEngine::UpdateAutoCheckTimer()
{
    FWindow->StopTimer(AutoCheckTimer);
    if (FAutoCheck && !FAutoCheckRunning && !FWindow->StartTimer(AutoCheckTimer, AutoCheckPeriod))
        throw Exception("Not enough timers available");
}

LRESULT TupUpgradeEngine::TimerWndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_QUERYENDSESSION)
        return 1;
    if (message != WM_TIMER && message != SilentFailureNote)
        return DefWindowProcA(nullptr, message, wParam, lParam);
    // Nothing may cross the window procedure: errors go to the application's report.
    try {
        if (message == SilentFailureNote)
            CheckSilentFailure(wParam);
        else if (wParam == AutoCheckTimer)
            AutoCheckTick();
        else if (wParam == StallTimer)
            StallTick();
    } catch (...) {
        if (Application != nullptr)
            Application->HandleException();
    }
    return 0;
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
    if (GetTickCount() - FLastActivityTick <= StallTimeout)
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
