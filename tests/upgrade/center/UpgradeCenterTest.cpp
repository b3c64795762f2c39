// The upgrade center against the fixture server: its settings, its schedule, what it does
// with each offer and each end of a check, the restart and its notice afterwards.

#include <windows.h>

#include <fstream>
#include <sstream>

#include "CenterRules.h"
#include "CenterTestSupport.h"
#include "FixtureServer.h"
#include "HelperFile.h"
#include "MessagePump.h"
#include "PromptMsg.h"
#include "Timer.h"
#include "UpgradePrompt.h"

namespace {

std::string FileText(const std::string& path)
{
    // A file that does not exist yet reads as an empty string, which the wait for the helper's
    // command file relies on.
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Answers the new-version prompt from inside its modal loop: presses its button or closes it.
class TPromptAnswer {
public:
    explicit TPromptAnswer(bool press) : FTimer(nullptr)
    {
        FTimer.SetInterval(20);
        // The handler does nothing until the global prompt exists and is visible. It then records
        // the prompt's lines, counts the showing and answers once by posting a click or WM_CLOSE,
        // because the prompt runs its own modal loop.
        FTimer.OnTimer = [this, press](TComponent*) {
            if (fmUpgradePrompt == nullptr || !fmUpgradePrompt->Visible())
                return;
            Lines = fmUpgradePrompt->mmUpgradeMsg->Lines();
            ++Shown;
            if (press)
                PostMessageA(fmUpgradePrompt->btnDownload->Handle(), BM_CLICK, 0, 0);
            else
                PostMessageA(fmUpgradePrompt->Handle(), WM_CLOSE, 0, 0);
            FTimer.SetEnabled(false);
        };
        FTimer.SetEnabled(true);
    }
    int Shown = 0;
    std::vector<std::string> Lines;

private:
    TTimer FTimer;
};

} // namespace

TEST_F(TCenterTest, CreationSetsTheEngineForSilentChecks)
{
    // With R = 179999 and r = 0, the first draw is asked with bound 180000 and the check interval
    // becomes 60000 + R = 239999.
    MakeCenter(179999, 0);
    TupUpgradeEngine& engine = *Center->Engine;

    EXPECT_EQ(Bounds.front(), 180000u);
    EXPECT_EQ(Center->CheckInterval, 239999u);
    EXPECT_TRUE(Center->DownloadAllowed);
    EXPECT_FALSE(Center->CanCloseCenter);
    EXPECT_FALSE(Center->tmUpgradeCheck->Enabled());
    EXPECT_EQ(Center->tmUpgradeCheck->Interval(), 1000u);
    EXPECT_EQ(engine.InfoFile.UpgradeMethod, umUseExternalSetup);
    EXPECT_EQ(engine.VersionControl, byNumber);
    EXPECT_EQ(engine.VersionDate, "03/03/2010");
    EXPECT_EQ(engine.ShowMessages.Value(), 0);
    EXPECT_EQ(engine.Wizard.Language(), wlChineseSimplified);
    EXPECT_FALSE(engine.Wizard.StayOnTop);
    EXPECT_TRUE(engine.RestartNeeded);
    EXPECT_FALSE(engine.WizardWndVisible);
    EXPECT_TRUE(engine.WizardAutoClickUsed);
    EXPECT_EQ(engine.WizardAutoClickTickCount, 0u);
    EXPECT_EQ(engine.ProgramPath, Host.Program);
    EXPECT_EQ(Center->Caption(), Host.Name);
    EXPECT_EQ(PromptAppName, Host.Name);
    EXPECT_FALSE(Center->Visible());
    EXPECT_EQ(Center->pbDownProgress->Max(), 100);
    RECT rect{};
    GetWindowRect(Center->Handle(), &rect);
    EXPECT_EQ(rect.right - rect.left, 200);
    EXPECT_EQ(rect.bottom - rect.top, 160);
    // The hidden center, 200 by 160 pixels, sits 20 pixels from the right and 40 from the bottom
    // of the screen.
    EXPECT_EQ(rect.left, GetSystemMetrics(SM_CXSCREEN) - 220);
    EXPECT_EQ(rect.top, GetSystemMetrics(SM_CYSCREEN) - 200);
}

TEST_F(TCenterTest, FirstCheckComesWithinFourMinutesThenEveryTwoHours)
{
    // DueAfter counts from the start. The interval is 60000 + R and the last check lies r seconds
    // back, so for R = 60000 and r = 10 the check comes once 120000 ms have passed since 10 s
    // before the start, at 110001.
    const struct {
        uint32_t R, r, DueAfter;
    } cases[] = {
        // The largest delay: about 240 s after the start.
        {179999, 0, 240000},
        // Negative: the first tick already checks.
        {0, 119, 0},
        {60000, 10, 110001},
    };
    for (const auto& c : cases) {
        Now = 0xFFFF0000u; // the tick count wraps during the wait
        MakeCenter(c.R, c.r);
        Center->StartChecking();
        // StartChecking draws r with bound 120 and sets the last check r seconds before now.
        EXPECT_EQ(Bounds.back(), 120u);
        EXPECT_EQ(Center->LastCheckTick, Now - c.r * 1000);
        const uint32_t start = Now;
        // One millisecond before the due time, the tick only checks the time and leaves the timer
        // running.
        if (c.DueAfter > 0) {
            Now = start + c.DueAfter - 1;
            Tick();
            EXPECT_TRUE(Center->tmUpgradeCheck->Enabled()) << c.R;
            EXPECT_EQ(Center->CheckInterval, 60000 + c.R);
        }
        Now = start + c.DueAfter;
        Tick();
        // The timer stays off while the check runs, and the last check moves to now.
        EXPECT_FALSE(Center->tmUpgradeCheck->Enabled()) << c.R;
        EXPECT_EQ(Center->LastCheckTick, Now);
        // The closed port answers as an unreachable server.
        ASSERT_TRUE(WaitUntilArmed()) << c.R;
        EXPECT_EQ(Center->CheckInterval, RecheckInterval);
        // The information file address is the host's site with the fixed path appended, and the
        // version matches the number of the copied version 1.
        EXPECT_EQ(Center->Engine->InfoFileURL, Host.Site + "/upgrade/vkroting/vkro_upgrade.inf");
        EXPECT_EQ(Center->Engine->VersionNumber, "1.0.0.0");
        // Each row makes a fresh center, so the old one is destroyed first.
        Center.reset();
    }
}

TEST_F(TCenterTest, EveryEndOfACheckOrDownloadSchedulesTheNextInTwoHours)
{
    const std::string program = ServedFileUrl(ProgramV2Path, "app.exe");
    const struct {
        const char* Name;
        std::string Site;
        int Downloads;
        // A folder made where the download would be written, as in a program folder the user
        // may not write to.
        const char* Blocker;
    } cases[] = {
        {"no newer version", SiteOffering(OfferText({program}, 0, "0.9")), 0, nullptr},
        {"no information file", FixtureUrl("/r?status=404&site="), 0, nullptr},
        {"server unreachable", ClosedPortUrl(""), 0, nullptr},
        {"lost file", SiteOffering(OfferText({FileUrl("status=404", "app.exe")})), 1, nullptr},
        {"connection cut", SiteOffering(OfferText({FileUrl("size=100000&cut=1000", "app.exe")})), 1, nullptr},
        {"a page served as the program", SiteOffering(OfferText({FileUrl("text=%3Chtml%3E", "app.exe")})), 1, nullptr},
        {"an older program served", SiteOffering(OfferText({ServedFileUrl(ProgramV1Path, "app.exe")})), 1, nullptr},
        {"a program folder that takes no download", SiteOffering(OfferText({program})), 0, "app.exe.uTMP"},
    };
    for (const auto& c : cases) {
        ResetFixtureRequests();
        Host.Site = c.Site;
        // The blocker directory takes the name the download would be written under, so that file
        // cannot be created.
        const std::string blocker = c.Blocker != nullptr ? Folder() + c.Blocker : std::string();
        if (!blocker.empty()) {
            ASSERT_TRUE(CreateDirectoryA(blocker.c_str(), nullptr)) << c.Name;
        }
        MakeCenter(0, 119);
        Center->StartChecking();
        Tick();
        ASSERT_TRUE(WaitUntilArmed()) << c.Name;
        EXPECT_EQ(Center->CheckInterval, RecheckInterval) << c.Name;
        EXPECT_EQ(Center->LastCheckTick, Now) << c.Name;
        // Only requests for /f/ addresses are counted. Rows that end before a file is fetched
        // expect none, and each row resets the request log first.
        EXPECT_EQ(DownloadRequests(), c.Downloads) << c.Name;
        EXPECT_TRUE(FolderDownloads().empty()) << c.Name;
        EXPECT_FALSE(Host.ExitingFlag) << c.Name;
        Center.reset();
        if (!blocker.empty())
            RemoveDirectoryA(blocker.c_str());
    }
}

TEST_F(TCenterTest, NothingIsScheduledWhileTheProgramEnds)
{
    MakeCenter(0, 119);
    // Set before StartChecking, so the program is already ending when the first tick checks.
    Host.ExitingFlag = true;
    Center->StartChecking();
    Tick();
    // Three seconds give any check that started time to end and rearm the timer, which it must not
    // do.
    PumpFor(3000);
    EXPECT_FALSE(Center->tmUpgradeCheck->Enabled());

    // Stopped: an engine that ends afterwards schedules nothing either.
    Host.ExitingFlag = false;
    Center->StopChecking();
    Center->ScheduleNextCheck();
    EXPECT_FALSE(Center->tmUpgradeCheck->Enabled());
}

TEST_F(TCenterTest, AnUnreadableOwnVersionAsksForNothing)
{
    Host.Site = SiteOffering(OfferText({ServedFileUrl(ProgramV2Path, "app.exe")}));
    MakeCenter();
    // With this version, StartEngineCheck must arm the next check at once and send nothing to the
    // server.
    Center->Engine->VersionNumber = UnreadableVersion;
    Center->StartEngineCheck();
    EXPECT_TRUE(Center->tmUpgradeCheck->Enabled());
    EXPECT_EQ(Center->CheckInterval, RecheckInterval);
    PumpFor(500);
    EXPECT_EQ(FixtureRequests(), "");
}

TEST_F(TCenterTest, ProgramOffersAreDownloadedAndPageOffersPrompted)
{
    MakeCenter();
    const struct {
        const char* Url;
        bool Download;
        bool Press;
        const char* Opened;
    } cases[] = {
        {"http://h/files/VOKARO.EXE", true, false, nullptr},
        {"http://h/files/Setup.Exe", true, false, nullptr},
        {"http://h/files/setup.exe?x=1", false, true, "http://h/files/setup.exe?x=1"},
        {"http://h/news.html", false, false, nullptr},
    };
    for (const auto& c : cases) {
        OpenedPages.clear();
        // Reset for each row, so the rows that do not download show these params untouched.
        Center->Engine->SetRestartParams("/afterupgrade");
        TPromptAnswer answer(c.Press);
        // A program offer is downloaded without asking, and the restart params become the silent
        // setup switches. Any other offer shows the prompt and schedules the recheck, and its page
        // opens only when the prompt's button is pressed.
        const bool download = Center->DecideOffer("New\r\nversion", {c.Url});
        EXPECT_EQ(download, c.Download) << c.Url;
        EXPECT_EQ(Center->DownloadAllowed, c.Download) << c.Url;
        EXPECT_EQ(Center->Engine->RestartNeeded, c.Download) << c.Url;
        EXPECT_EQ(answer.Shown, c.Download ? 0 : 1) << c.Url;
        EXPECT_FALSE(Center->CanCloseCenter);
        if (c.Download) {
            EXPECT_EQ(Center->Engine->RestartParams(), SilentSetupSwitches);
        } else {
            EXPECT_EQ(answer.Lines, (std::vector<std::string>{"New", "version"}));
            EXPECT_EQ(Center->CheckInterval, RecheckInterval);
            EXPECT_EQ(Center->Engine->RestartParams(), "/afterupgrade");
        }
        EXPECT_EQ(OpenedPages, c.Opened ? std::vector<std::string>{c.Opened} : std::vector<std::string>{}) << c.Url;
    }

    // The empty message shows an empty memo.
    TPromptAnswer empty(false);
    EXPECT_FALSE(Center->DecideOffer("", {"http://h/page.html"}));
    EXPECT_EQ(empty.Shown, 1);
    EXPECT_TRUE(empty.Lines.empty());
}

TEST_F(TCenterTest, PageOffersThatAreNoPlainWebAddressOpenNothing)
{
    MakeCenter();
    for (const char* url : {"file:///C:/Windows/notepad.html", "\\\\server\\share\\page.html",
                            "http://h/a page.html", "http://h/\"&calc.html", "javascript:x.html"}) {
        // The answer would press the button, yet the prompt must not appear at all; the 100 ms
        // pump gives the answer's timer a chance to see one.
        TPromptAnswer answer(true);
        EXPECT_FALSE(Center->DecideOffer("New", {url})) << url;
        PumpFor(100);
        EXPECT_EQ(answer.Shown, 0) << url;
        EXPECT_TRUE(OpenedPages.empty()) << url;
    }
    // A redirect offer goes through the same rule.
    Center->Engine->OpenOfferPage("file:///C:/Windows/notepad.exe");
    Center->Engine->OpenOfferPage("http://h/new.exe");
    EXPECT_EQ(OpenedPages, std::vector<std::string>{"http://h/new.exe"});
}

TEST_F(TCenterTest, ARedirectOfferOfAProgramOpensTheBrowserAndLeavesTheTimerOff)
{
    // A method 2 offer of a program opens its address as a page, downloads nothing and leaves the
    // timer off.
    Host.Site = SiteOffering(OfferText({"http://h/files/new.exe"}, 2));
    MakeCenter(0, 119);
    Center->StartChecking();
    Tick();
    EXPECT_TRUE(PumpUntil([this] { return !OpenedPages.empty(); }, 15000));
    PumpFor(500);
    EXPECT_EQ(OpenedPages, std::vector<std::string>{"http://h/files/new.exe"});
    EXPECT_FALSE(Center->tmUpgradeCheck->Enabled());
    EXPECT_EQ(DownloadRequests(), 0);
}

TEST_F(TCenterTest, ProgressFollowsTheFileAndStopEndsTheDownloadForGood)
{
    // A 400000-byte file sent in 4000-byte chunks 20 ms apart keeps the download running long
    // enough to stop it once the bar reaches 5.
    Host.Site = SiteOffering(OfferText({FileUrl("size=400000&chunk=4000&chunk_delay_ms=20", "app.exe")}));
    MakeCenter(0, 119);
    Center->StartChecking();
    Tick();
    ASSERT_TRUE(PumpUntil([this] { return Center->pbDownProgress->Position() >= 5; }, 20000));
    // StopChecking ends the running download: the engine goes idle, nothing is left in the folder
    // and the timer is not armed again.
    Center->StopChecking();
    PumpFor(1000);
    EXPECT_FALSE(Center->Engine->Busy());
    EXPECT_FALSE(Center->tmUpgradeCheck->Enabled());
    EXPECT_TRUE(FolderDownloads().empty());
    EXPECT_FALSE(Host.ExitingFlag);

    TComponent* sender = Center->Engine;
    const struct {
        uint64_t Size, Read;
        int Position;
    } cases[] = {{0, 100, 0}, {30ull << 20, 15ull << 20, 50}, {(1ull << 31) + 1, 3ull << 30, 100}};
    // Direct calls check the bar: size 0 gives 0, half of 30 MiB gives 50, and 3 GiB read of a 2
    // GiB + 1 byte file is held at 100.
    for (const auto& c : cases) {
        Center->updMainProgress(sender, "u", c.Size, c.Read, 0, 0, 0, 0, 0);
        EXPECT_EQ(Center->pbDownProgress->Position(), c.Position);
    }
}

TEST_F(TCenterTest, ACompleteDownloadCountsDownAndHandsOverToTheHelperOnce)
{
    Host.Site = SiteOffering(OfferText({ServedFileUrl(ProgramV2Path, "app.exe")}, 1));
    MakeCenter(0, 119);
    TfmPromptMsg& message = PromptMessageWindow();
    uint32_t shown = 0;
    // Each read of the count-down's tick advances 8000 ms, so its 15 s pass after a few timer
    // ticks and it closes without a click.
    message.TickCount = [&shown] { return shown += 8000; };
    int closes = 0;
    int ready = 0;
    Center->Engine->OnDoOwnCloseAppMethod = [&closes](TComponent*) { ++closes; };
    Center->OnUpgradeReady = [&ready](TComponent*) { ++ready; };
    Center->StartChecking();
    Tick();
    ASSERT_TRUE(PumpUntil([&closes] { return closes > 0; }, 30000));

    EXPECT_EQ(ready, 1);
    EXPECT_EQ(Host.Offer, "2.0");
    // At hand-over the offer 2.0 is stored, the program is marked as ending and the center may
    // close. The download stays beside the program as app.exe.uTMP.
    EXPECT_TRUE(Host.ExitingFlag);
    EXPECT_TRUE(Center->CanCloseCenter);
    EXPECT_FALSE(Center->tmUpgradeCheck->Enabled());
    EXPECT_EQ(message.lbPrompt->Text(), Ansi(u"升级下载完成，点击<确定>按钮重新启动以使用新版本程序。"));
    EXPECT_EQ(FolderDownloads(), std::vector<std::string>{"app.exe.uTMP"});
    const std::string helperFolder = SelfUpgraderPath().substr(0, SelfUpgraderPath().rfind('\\') + 1);
    // The test polls until a command file in the helper's folder has text. It then expects the
    // quoted program path, and a plus sign followed by the silent switches and 1.
    ASSERT_TRUE(PumpUntil([&] { return !FileText(helperFolder + "helper-command.txt").empty(); }, 10000));
    const std::string command = FileText(helperFolder + "helper-command.txt");
    EXPECT_NE(command.find("\"" + Host.Program + "\""), std::string::npos) << command;
    EXPECT_NE(command.find(std::string("+") + SilentSetupSwitches + "1"), std::string::npos) << command;
}

TEST_F(TCenterTest, AnOfferThatDidNotTakeIsNotDownloadedAgain)
{
    // The restart for 2.0 left version 1.0 running.
    Host.Offer = "2.0";
    const struct {
        const char* Version;
        int Downloads;
    } cases[] = {{"2.0", 0}, {"2.0.0.0", 0}, {"2.1", 1}};
    for (const auto& c : cases) {
        ResetFixtureRequests();
        Host.Site = SiteOffering(OfferText({FileUrl("status=404", "app.exe")}, 1, c.Version));
        MakeCenter(0, 119);
        Center->StartChecking();
        Tick();
        ASSERT_TRUE(WaitUntilArmed()) << c.Version;
        EXPECT_EQ(DownloadRequests(), c.Downloads) << c.Version;
        EXPECT_EQ(Host.Offer, "2.0");
        EXPECT_FALSE(Host.ExitingFlag);
        Center.reset();
    }
}

TEST_F(TCenterTest, TheRestartNoticeComesOnceWhenTheStoredOfferRuns)
{
    const struct {
        const char* Stored;
        int Notices;
        const char* StoredAfter;
    } cases[] = {{"1.0", 1, ""}, {"0.9.5", 1, ""}, {"2.0", 0, "2.0"}, {"", 0, ""}};
    for (const auto& c : cases) {
        Host.Offer = c.Stored;
        // R = 179999 puts the first check about four minutes off, so the two ticks only look at
        // the stored offer and show that the notice comes once.
        MakeCenter(179999, 0);
        int notices = 0;
        Center->OnRestarted = [&notices](TComponent*) { ++notices; };
        Center->StartChecking();
        Tick();
        Tick();
        EXPECT_EQ(notices, c.Notices) << c.Stored;
        EXPECT_EQ(Host.Offer, c.StoredAfter) << c.Stored;
        Center.reset();
    }
}

TEST_F(TCenterTest, TheHiddenCenterClosesOnlyWhenAllowedAndGoesWhileTheProgramEnds)
{
    MakeCenter();
    // While CanCloseCenter is false, WM_CLOSE leaves the window in place.
    SendMessageA(Center->Handle(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(Center->Handle()));

    // Ownership moves to the global so that the unique_ptr does not delete the center a second
    // time. The test expects the center to clear that global once it has gone.
    fmOnlineUpgradeCenter = Center.release();
    fmOnlineUpgradeCenter->CanCloseCenter = true;
    Host.ExitingFlag = true;
    SendMessageA(fmOnlineUpgradeCenter->Handle(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(PumpUntil([] { return fmOnlineUpgradeCenter == nullptr; }, 3000));
}
