/*
 * Runs the upgrade cycle of the hidden center window. FormCreate builds and configures the engine.
 * Each timer tick first notices a finished restart once, then starts a check when CheckDue passes.
 * Every way a check ends reaches ScheduleNextCheck, which re-arms the timer for two hours unless
 * the host is exiting or checking was stopped. DecideOffer downloads a program offer with silent
 * setup switches, or shows a page offer in a prompt. A finished download stores the offered
 * version with the host and marks the host as exiting. ResumeAfterFailedRestart undoes that when
 * the helper cannot start.
 */
#include "OnlineUpgradeCenter.h"

#include "CenterRules.h"
#include "CenterStrings.h"
#include "Exceptions.h"
#include "FileSystem.h"
#include "FirstCheck.h"
#include "FormLoader.h"
#include "PromptMsg.h"
#include "UltraOsSystem.h"
#include "UltraShellModules.h"
#include "UpgradePrompt.h"
#include "UpgradeWindowsUi.h"
#include "UpgraderText.h"

// The destructor clears this pointer only when it points to the center being destroyed.
TfmOnlineUpgradeCenter* fmOnlineUpgradeCenter = nullptr;

namespace {

// The engine's windows serve every engine of the process and outlive them all.
TUpgradeWindowsUi EngineWindows;

// StartChecking moves the last check back by up to this many whole seconds.
constexpr uint32_t StartSpreadSeconds = 120;

void OpenInBrowser(const std::string& page)
{
    const std::string browser = FindInternetExplorer();
    // When the browser program is found, the page goes to it as one quoted argument; otherwise the
    // system's own handler opens the address.
    if (FileExists(browser))
        OpenUrlInBrowser(browser, '"' + page + '"', true);
    else
        OpenUrl(page, true, true);
}

} // namespace

// OpenPage starts as the browser opener and may be replaced. The handle is made at once, so the
// timer and the engine have a window from the start.
TfmOnlineUpgradeCenter::TfmOnlineUpgradeCenter(TComponent* owner, IUpgradeCenterHost& host, TCenterClock clock)
    : TForm(owner), OpenPage(OpenInBrowser), FHost(host), FClock(std::move(clock))
{
    BindEvent("FormCreate", &TfmOnlineUpgradeCenter::FormCreate);
    BindEvent("FormCloseQuery", &TfmOnlineUpgradeCenter::FormCloseQuery);
    BindEvent("FormClose", &TfmOnlineUpgradeCenter::FormClose);
    BindEvent("tmUpgradeCheckTimer", &TfmOnlineUpgradeCenter::tmUpgradeCheckTimer);
    BindComponent("pnlInfo", pnlInfo);
    BindComponent("pbDownProgress", pbDownProgress);
    BindComponent("tmUpgradeCheck", tmUpgradeCheck);
    CreateHandle();
}

TfmOnlineUpgradeCenter::~TfmOnlineUpgradeCenter()
{
    // The engine goes first: none of its events may reach a half-destroyed center.
    delete Engine;
    Engine = nullptr;
    DestroyHandle();
    if (fmOnlineUpgradeCenter == this)
        fmOnlineUpgradeCenter = nullptr;
}

void TfmOnlineUpgradeCenter::ReadDesign()
{
    LoadFormDesignResource(*this, "TFMONLINEUPGRADECENTER");
}

void TfmOnlineUpgradeCenter::FormCreate(TComponent*)
{
    ConfigureEngine();
    ResetCenter();
}

void TfmOnlineUpgradeCenter::ConfigureEngine()
{
    // The center owns the engine and deletes it in the destructor; all engines share the same
    // windows object.
    Engine = new TupUpgradeEngine(this, EngineWindows);
    Engine->ProgramPath = FHost.ProgramPath();
    Engine->InfoFile.UpgradeMethod = umUseExternalSetup;
    Engine->VersionControl = byNumber;
    Engine->VersionDate = "03/03/2010";
    Engine->SetVersionDateAutoSet(true);
    // ResetCenter runs right after this in FormCreate and overrides the message, wizard visibility
    // and auto-click settings made here.
    Engine->ShowMessages = TupUpgradeShowMessages();
    Engine->Wizard.SetLanguage(wlChineseSimplified);
    Engine->Wizard.StayOnTop = false;
    Engine->RestartNeeded = true;
    Engine->WizardWndVisible = true;
    Engine->WizardAutoClickUsed = false;
    Engine->WizardAutoClickTickCount = 15000;
    // A redirect offer opens only what any page offer may open.
    Engine->OpenOfferPage = [this](const std::string& page) {
        if (IsOpenablePage(page))
            OpenPage(page);
    };
    AttachEngineHandlers();
    // First delay, for example 60000 + 45000 = 105000 ms. With StartChecking moving the last check
    // back 30 s, the first check comes 75 s after the start. When the step back exceeds the delay,
    // the first tick already checks.
    CheckInterval = FirstCheckDelay.Base + FClock.Random(FirstCheckDelay.Spread);
    DownloadAllowed = true;
    // Both events are cleared here, so a handler must be assigned after FormCreate.
    OnRestarted = nullptr;
    OnUpgradeReady = nullptr;
}

void TfmOnlineUpgradeCenter::AttachEngineHandlers()
{
    Engine->OnBeginUpgrade = [this](TComponent* sender, const std::string& message, TupUpgradeMethod method,
                                    const std::vector<std::string>& files, bool& canUpgrade) {
        updMainBeginUpgrade(sender, message, method, files, canUpgrade);
    };
    Engine->OnProgress = [this](TComponent* sender, const std::string& url, uint64_t size, uint64_t read,
                                uint32_t elapsed, int32_t left, uint8_t percent, uint8_t total, float rate) {
        updMainProgress(sender, url, size, read, elapsed, left, percent, total, rate);
    };
    Engine->OnEndUpgrade = [this](TComponent* sender) { updMainEndUpgrade(sender); };
    // One handler serves the three endings that carry no extra data.
    const TNotifyEvent ended = [this](TComponent* sender) { updMainCheckEnded(sender); };
    Engine->OnNoUpdateAvailable = ended;
    Engine->OnNoInfoFile = ended;
    Engine->OnHostUnreachable = [this](TComponent* sender, const std::string&, const std::string&) {
        updMainCheckEnded(sender);
    };
    // A download that broke off waits two hours for the next try, as every other end does.
    Engine->OnAborted = [this](TComponent* sender) { updMainAborted(sender); };
    Engine->OnConnLost = ended;
    Engine->OnLostFile = [this](TComponent* sender, const std::string&, int32_t, bool& continueUpgrade) {
        // A lost file ends the download instead of asking whether to go on.
        continueUpgrade = false;
        updMainCheckEnded(sender);
    };
}

void TfmOnlineUpgradeCenter::ResetCenter()
{
    SetCaption(FHost.AppName());
    // The count-down window takes its caption from this shared name.
    PromptAppName = FHost.AppName();
    PlaceCenterWindow();
    CanCloseCenter = false;
    pbDownProgress->SetPosition(0);
    Engine->ShowMessages = TupUpgradeShowMessages();
    Engine->WizardWndVisible = false;
    Engine->WizardAutoClickUsed = true;
    Engine->WizardAutoClickTickCount = 0;
    Engine->VersionControl = byNumber;
    // This also sets the engine's RestartNeeded flag.
    SetDownloadAllowed(true);
    // No check runs until StartChecking turns the timer on.
    tmUpgradeCheck->SetEnabled(false);
}

void TfmOnlineUpgradeCenter::PlaceCenterWindow()
{
    constexpr int width = 200;
    constexpr int height = 160;
    // Bottom right, 20 px from the right edge and 40 from the bottom: on a 1920×1080 screen x is
    // 1700 and y is 880. The window is not activated.
    SetWindowPos(Handle(), nullptr, GetSystemMetrics(SM_CXSCREEN) - width - 20,
                 GetSystemMetrics(SM_CYSCREEN) - height - 40, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void TfmOnlineUpgradeCenter::SetDownloadAllowed(bool allowed)
{
    DownloadAllowed = allowed;
    // A page offer ends without a restart, so the restart flag follows the download setting.
    Engine->RestartNeeded = allowed;
}

void TfmOnlineUpgradeCenter::StartChecking()
{
    // Clearing the stop flag is what lets ScheduleNextCheck re-arm the timer again.
    FStopped = false;
    // Random(120) gives 0 to 119 whole seconds, which spreads the first checks of many running
    // programs.
    LastCheckTick = FClock.TickCount() - FClock.Random(StartSpreadSeconds) * 1000;
    tmUpgradeCheck->SetEnabled(true);
}

void TfmOnlineUpgradeCenter::StopChecking()
{
    // The flag is set before cancelling, so any end handler reached afterwards schedules nothing.
    FStopped = true;
    tmUpgradeCheck->SetEnabled(false);
    Engine->CancelUpgrade();
}

void TfmOnlineUpgradeCenter::tmUpgradeCheckTimer(TComponent*)
{
    if (!FRestartNoticed)
        NoticeRestart();
    if (!CheckDue(FClock.TickCount(), LastCheckTick, CheckInterval))
        return;
    // The timer is off while a check runs. If the engine is busy, nothing here turns it on again;
    // the running check's end handler does.
    tmUpgradeCheck->SetEnabled(false);
    PrepareCheck();
    StartEngineCheck();
    // Time is counted from the start of the check. When ScheduleNextCheck returned early because
    // the host is exiting, the timer stays off.
    LastCheckTick = FClock.TickCount();
}

void TfmOnlineUpgradeCenter::NoticeRestart()
{
    FRestartNoticed = true;
    const std::string stored = FHost.StoredOffer();
    if (!StoredOfferInstalled(stored, OwnVersion()))
        return;
    // The stored offer is cleared once it is installed, so later offers are not compared against
    // it.
    FHost.StoreOffer(std::string());
    if (OnRestarted)
        OnRestarted(this);
}

std::string TfmOnlineUpgradeCenter::OwnVersion()
{
    TUltraVersion version(this);
    version.SetFileName(FHost.ProgramPath());
    // Four numbers joined by dots, the same form as the version texts from the info file.
    const std::string text = Format("%d.%d.%d.%d", version.MainVersion(), version.SubVersion(),
                                    version.SubVersionIndex(), version.BuildNumber());
    return text;
}

void TfmOnlineUpgradeCenter::PrepareCheck()
{
    // The address and the version are read again before each check, so a changed site or a
    // replaced program file takes effect at the next check.
    Engine->InfoFileURL = FHost.SiteUrl() + "/upgrade/vkroting/vkro_upgrade.inf";
    Engine->VersionNumber = OwnVersion();
    Engine->VersionControl = byNumber;
}

void TfmOnlineUpgradeCenter::StartEngineCheck()
{
    // A running check is left alone and reschedules itself when it ends.
    if (Engine->Busy())
        return;
    // A program that cannot read its own version cannot tell a newer one.
    if (Engine->VersionNumber == UnreadableVersion || !Engine->StartCheck())
        ScheduleNextCheck();
}

void TfmOnlineUpgradeCenter::updMainBeginUpgrade(TComponent*, const std::string& UpgradeMsg, TupUpgradeMethod,
                                                 const std::vector<std::string>& Files, bool& CanUpgrade)
{
    CanUpgrade = DecideOffer(UpgradeMsg, Files);
    // A declined offer schedules the next check here.
    if (!CanUpgrade)
        ScheduleNextCheck();
}

bool TfmOnlineUpgradeCenter::DecideOffer(const std::string& upgradeMsg, const std::vector<std::string>& files)
{
    // The version the last restart was for, still not running: that upgrade did not take. A
    // restart that could not begin in this run waits for the next start of the program.
    const std::string offered = Engine->OfferedVersion();
    // The host's stored offer blocks across program starts. FFailedRestartOffer blocks only for
    // this run.
    if (OfferAlreadyTried(offered, FHost.StoredOffer(), Engine->VersionNumber)
        || OfferAlreadyTried(offered, FFailedRestartOffer, Engine->VersionNumber))
        return false;
    std::string page = FHost.SiteUrl() + "/download.html";
    // With no files the download setting from the previous offer stays, and the page is the site's
    // download page.
    if (!files.empty()) {
        if (IsProgramOffer(files.front())) {
            SetDownloadAllowed(true);
        } else {
            SetDownloadAllowed(false);
            page = files.front();
        }
    }
    CanCloseCenter = false;
    if (DownloadAllowed) {
        // The silent switches go only to an external setup; other methods restart without them.
        if (Engine->InfoFile.UpgradeMethod == umUseExternalSetup)
            Engine->SetRestartParams(SilentSetupSwitches);
        return true;
    }
    // A page that may not be opened is dropped without a prompt; in both cases the caller then
    // schedules the check two hours on.
    if (IsOpenablePage(page)) {
        CheckInterval = RecheckInterval;
        LastCheckTick = FClock.TickCount();
        // The prompt waits for an answer, and the page opens only on consent.
        if (UpgradePrompt().AskDownload(upgradeMsg))
            OpenPage(page);
    }
    return false;
}

void TfmOnlineUpgradeCenter::updMainProgress(TComponent*, const std::string&, uint64_t FileSize, uint64_t BytesRead,
                                             uint32_t, int32_t, uint8_t, uint8_t, float)
{
    pbDownProgress->SetPosition(ProgressPosition(FileSize, BytesRead));
}

void TfmOnlineUpgradeCenter::updMainEndUpgrade(TComponent*)
{
    // PrepareRestart marks the host as exiting, so the ScheduleNextCheck that follows leaves the
    // timer off.
    PrepareRestart();
    ScheduleNextCheck();
}

void TfmOnlineUpgradeCenter::PrepareRestart()
{
    // Remembered before the restart: a program that comes back older does not fetch it again.
    FOfferBeforeRestart = FHost.StoredOffer();
    // The offered version is stored before the restart, so a program that comes back still older
    // refuses it.
    FHost.StoreOffer(Engine->OfferedVersion());
    FRestarting = true;
    FHost.SetExiting(true);
    CanCloseCenter = true;
    Engine->RestartNeeded = true;
    // Duration 0 selects the prompt's default of 15 seconds. The call returns only when the window
    // closes, and OnUpgradeReady fires after that.
    ShowCountDownMessage(ResourceText(IDS_UPGRADE_READY), true, 0);
    if (OnUpgradeReady)
        OnUpgradeReady(this);
}

void TfmOnlineUpgradeCenter::updMainCheckEnded(TComponent*)
{
    ScheduleNextCheck();
}

void TfmOnlineUpgradeCenter::updMainAborted(TComponent* Sender)
{
    // An abort while a restart is prepared, and checking was not stopped, means the helper never
    // started.
    if (FRestarting && !FStopped)
        ResumeAfterFailedRestart();
    updMainCheckEnded(Sender);
}

void TfmOnlineUpgradeCenter::ResumeAfterFailedRestart()
{
    FRestarting = false;
    FFailedRestartOffer = Engine->OfferedVersion();
    // The host's record goes back to its state before the download, so the offer is not treated as
    // tried at the next start.
    FHost.StoreOffer(FOfferBeforeRestart);
    CanCloseCenter = false;
    // Exiting must be cleared before updMainCheckEnded, or ScheduleNextCheck would return without
    // re-arming the timer.
    FHost.SetExiting(false);
}

void TfmOnlineUpgradeCenter::ScheduleNextCheck()
{
    if (FHost.Exiting() || FStopped)
        return;
    CheckInterval = RecheckInterval;
    LastCheckTick = FClock.TickCount();
    tmUpgradeCheck->SetEnabled(true);
}

void TfmOnlineUpgradeCenter::FormCloseQuery(TComponent*, bool& CanClose)
{
    // Closing is refused except after PrepareRestart, or during a DecideOffer call that ends in a
    // download, until ResetCenter clears it.
    CanClose = CanCloseCenter;
}

void TfmOnlineUpgradeCenter::FormClose(TComponent*, TCloseAction& Action)
{
    // The window is freed only when the host is exiting; otherwise it is just hidden and keeps
    // running.
    Action = FHost.Exiting() ? caFree : caHide;
}
