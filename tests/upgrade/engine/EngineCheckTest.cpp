// The engine's check: its settings at creation, the information file's outcomes, the automatic
// check, and the offer before any download.
#include <regex>

#include <algorithm>

#include "Boundary.h"
#include "EngineTestSupport.h"
#include "Exceptions.h"
#include "FixtureServer.h"
#include "HelperFile.h"
#include "MessagePump.h"
#include "UpgraderText.h"

namespace {

// Counts the request lines starting with "GET /r?" in the fixture server's log; each search
// resumes one byte past the last hit, so adjacent hits are not skipped.
int InfoRequests()
{
    const std::string requests = FixtureRequests();
    int count = 0;
    for (size_t at = requests.find("GET /r?"); at != std::string::npos; at = requests.find("GET /r?", at + 1))
        ++count;
    return count;
}

// The class name is read into 64 bytes, so a longer name is cut off and never matches; returning
// TRUE keeps the enumeration going over every window of the thread.
BOOL CALLBACK DestroyIfEngineWindow(HWND window, LPARAM)
{
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    if (std::string(name) == "TupUpgradeEngineWindow")
        DestroyWindow(window);
    return TRUE;
}

// The platform refuses a timer to a window that is gone: the engine's hidden window destroyed
// under it.
void DestroyEngineWindow()
{
    // Only windows owned by the calling thread are visited, so the engine's window is found only
    // when it was made on the test thread.
    EnumThreadWindows(GetCurrentThreadId(), DestroyIfEngineWindow, 0);
}

// The error report's messages while it lives.
struct TReportCapture {
    // The handler captures this, so the destructor puts back an empty handler before Messages goes
    // away; a report after that can't reach a destroyed vector.
    TReportCapture()
    {
        SetErrorReport([this](const std::string& message) { Messages.push_back(message); });
    }
    ~TReportCapture() { SetErrorReport({}); }
    std::vector<std::string> Messages;
};

} // namespace

// An empty helper file is made first, so the check after construction shows that creating the
// engine deletes it, and that creation makes no calls to the windows.
TEST_F(TEngineTest, CreationValuesAndRemovalOfAnOldHelper)
{
    const std::string helper = SelfUpgraderPath();
    // CREATE_ALWAYS makes the file or truncates it to zero bytes; the handle is closed at once so
    // the engine can delete the file.
    CloseHandle(CreateFileA(helper.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    Ui->Calls.clear();
    TupUpgradeEngine engine(nullptr, Ui->Windows());

    EXPECT_EQ(GetFileAttributesA(helper.c_str()), INVALID_FILE_ATTRIBUTES);
    // The windows' texts follow the system's language until a language is chosen.
    EXPECT_EQ(LanguageBase(), LanguageBlockBase(LanguageForSystem(GetSystemDefaultLangID())));
    EXPECT_TRUE(Ui->Calls.empty());
    EXPECT_EQ(engine.ShowMessages.Value(), 75);
    EXPECT_FALSE(engine.AutoCheck());
    EXPECT_EQ(engine.InfoFileURL, "http://");
    EXPECT_EQ(engine.RestartParams(), "/afterupgrade");
    EXPECT_EQ(engine.MiscFilesUpgrade, mfuAlwaysDownload);
    EXPECT_EQ(engine.VersionControl, byDate);
    // Only the dd/dd/dddd shape is checked, not which field is the day and which the month.
    EXPECT_TRUE(std::regex_match(engine.VersionDate, std::regex("\\d\\d/\\d\\d/\\d{4}"))) << engine.VersionDate;
    EXPECT_TRUE(engine.VersionDateAutoSet());
    EXPECT_EQ(engine.VersionNumber, "");
    EXPECT_TRUE(engine.Wizard.Enabled);
    EXPECT_TRUE(engine.Wizard.StayOnTop);
    EXPECT_EQ(engine.Wizard.Language(), wlAuto);
    EXPECT_EQ(engine.Wizard.SidePicture(), nullptr);
    EXPECT_TRUE(engine.RestartNeeded);
    EXPECT_TRUE(engine.WizardWndVisible);
    EXPECT_FALSE(engine.WizardAutoClickUsed);
    EXPECT_EQ(engine.WizardAutoClickTickCount, 15000u);
    EXPECT_EQ(engine.InfoFile.UpgradeMethod, umSelfUpgrade);
    EXPECT_TRUE(engine.HideOutputFile);
    EXPECT_EQ(engine.TransferBufferSize(), 4096u);
    EXPECT_EQ(engine.ThreadPriority(), tpNormal);
    EXPECT_NE(engine.Timeouts.ConnectTimeout, 0u);
    EXPECT_NE(engine.Timeouts.ReceiveTimeout, 0u);
}

// RestartParamsStored is false only while the value is the default; an empty value is stored as a
// single space, so it still counts as set.
TEST_F(TEngineTest, RestartParamsAndTheAfterRestartTest)
{
    int restarts = 0;
    Engine->OnAfterRestart = [&restarts](TComponent*) { ++restarts; };
    EXPECT_FALSE(Engine->RestartParamsStored());
    Engine->SetRestartParams("");
    EXPECT_EQ(Engine->RestartParams(), " ");
    EXPECT_TRUE(Engine->RestartParamsStored());
    Engine->SetRestartParams("/afterupgrade");
    EXPECT_FALSE(Engine->RestartParamsStored());

    const struct {
        const char* argument;
        int restarts;
    } cases[] = {{"/afterupgrade", 1}, {"/AFTERUPGRADE", 0}, {"/afterupgrade ", 0}, {"", 0}};
    // CheckAfterRestart fires OnAfterRestart only on an exact, case-sensitive match: the uppercase
    // form and the one with a trailing space fire nothing.
    for (const auto& c : cases) {
        restarts = 0;
        Engine->CheckAfterRestart(c.argument);
        EXPECT_EQ(restarts, c.restarts) << c.argument;
    }
}

// Every case runs twice, with ShowMessages 0 and 127; each must raise exactly one event, leave the
// engine idle, and show its message only in the second pass.
TEST_P(TFailureRowTest, EveryEndOfACheckWithAndWithoutItsMessage)
{
    const struct {
        std::string url;
        std::string event;
        std::string message;
    } cases[] = {
        {FixtureUrl("/r?status=404"), "NoInfoFile", Ui->ErrorShown(usNoInfoFile)},
        {ClosedPortUrl("/upgrade.inf"), "HostUnreachable 127.0.0.1", Ui->ErrorShown(usHostUnreachable, "http://127.0.0.1'")},
        {OfferUrl({FileUrl("size=10", "a.dat")}, 0, "1.0"), "NoUpdateAvailable", Ui->ErrorShown(usNoNewerVersion)},
        {OfferUrl({}), "NoUpdateAvailable", Ui->ErrorShown(usNoNewerVersion)},
        // An information file is small: anything past 64 KB is not one, announced or not.
        {FixtureUrl("/r?size=70000"), "NoInfoFile", Ui->ErrorShown(usNoInfoFile)},
        {FixtureUrl("/r?size=70000&length=none"), "NoInfoFile", Ui->ErrorShown(usNoInfoFile)},
    };
    for (const bool messages : {false, true})
        for (const auto& c : cases) {
            Events.clear();
            Ui->Calls.clear();
            Engine->ShowMessages = TupUpgradeShowMessages(messages ? 127 : 0);
            Engine->InfoFileURL = c.url;
            // StartCheck returns at once; WaitFor pumps messages until the named event arrives.
            ASSERT_TRUE(Engine->StartCheck());
            EXPECT_TRUE(WaitFor(c.event)) << c.url;
            EXPECT_EQ(Events, std::vector<std::string>{c.event}) << c.url;
            EXPECT_EQ(Ui->Calls, messages ? std::vector<std::string>{c.message} : std::vector<std::string>{})
                << c.url;
            EXPECT_FALSE(Engine->Busy());
        }
}

// OnlineTest returns true only from its third call, so two polls find the machine offline before
// the one check runs; ShowMessages 127 is set so that the empty Ui->Calls shows the automatic
// check stays silent anyway.
TEST_P(TFailureRowTest, AutomaticCheckWaitsForTheMachineToBeOnlineThenChecksOnceSilently)
{
    int onlineTests = 0;
    Engine->OnlineTest = [&onlineTests] { return ++onlineTests >= 3; };
    Engine->AutoCheckPeriod = 100;
    Engine->ShowMessages = TupUpgradeShowMessages(127);
    Engine->InfoFileURL = OfferUrl({FileUrl("size=10", "a.dat")}, 0, "1.0");
    Engine->SetAutoCheck(true);

    EXPECT_TRUE(WaitFor("NoUpdateAvailable"));
    // 700 is pumped against a period of 100, long enough for several more checks, yet one request
    // and three polls show the timer is not armed again after a result.
    PumpFor(700);
    EXPECT_EQ(onlineTests, 3);
    EXPECT_EQ(Events, std::vector<std::string>{"NoUpdateAvailable"});
    EXPECT_EQ(InfoRequests(), 1);
    EXPECT_TRUE(Ui->Calls.empty());

    // Only switching it off and on again arms it again.
    Engine->SetAutoCheck(false);
    Engine->SetAutoCheck(true);
    // The second check comes only because of the off/on switch: a second event and a second
    // request.
    PumpUntil([this] { return Events.size() == 2; }, 5000);
    EXPECT_EQ(InfoRequests(), 2);
}

// Each period retries the closed port; at least three identical HostUnreachable events, and still
// no message shown.
TEST_P(TFailureRowTest, AutomaticCheckRetriesAnUnreachableServerSilently)
{
    Engine->OnlineTest = [] { return true; };
    Engine->AutoCheckPeriod = 100;
    Engine->ShowMessages = TupUpgradeShowMessages(127);
    Engine->InfoFileURL = ClosedPortUrl("/upgrade.inf");
    Engine->SetAutoCheck(true);

    EXPECT_TRUE(PumpUntil([this] { return Events.size() >= 3; }, 15000));
    for (const std::string& event : Events)
        EXPECT_EQ(event, "HostUnreachable 127.0.0.1");
    EXPECT_TRUE(Ui->Calls.empty());
    // Switched off at the end so the retry timer doesn't keep running after the test.
    Engine->SetAutoCheck(false);
}

TEST_F(TEngineTest, RefusedCheckTimerLeavesTheAutomaticCheckOffAndSaysSo)
{
    const TReportCapture reports;
    Engine->OnlineTest = [] { return true; };
    Engine->AutoCheckPeriod = 100;
    Engine->InfoFileURL = ClosedPortUrl("/upgrade.inf");
    // Destroying the engine's window inside the handler makes the next timer request fail, since
    // the platform won't give a timer to a window that no longer exists.
    Engine->OnHostUnreachable = [this](TComponent*, const std::string&, const std::string&) {
        Events.push_back("HostUnreachable");
        DestroyEngineWindow();
    };
    Engine->SetAutoCheck(true);

    // The retry after an unreachable server cannot be armed: said through the error report,
    // not raised into the transfer, and no retry follows.
    EXPECT_TRUE(WaitFor("HostUnreachable"));
    PumpFor(500);
    EXPECT_EQ(Events, std::vector<std::string>{"HostUnreachable"});
    // The refused timer reaches the error report as this text, and the automatic check is left off
    // and idle.
    EXPECT_EQ(reports.Messages, std::vector<std::string>{"Not enough timers available"});
    EXPECT_FALSE(Engine->AutoCheck());
    EXPECT_FALSE(Engine->Busy());

    // Switching it on tries again each time, and raises to the caller while it is refused.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // With the window gone each attempt throws Exception and AutoCheck stays false; the
        // refusal repeats every time.
        EXPECT_THROW(Engine->SetAutoCheck(true), Exception);
        EXPECT_FALSE(Engine->AutoCheck());
    }
    // A check started by the caller still runs.
    Engine->InfoFileURL = OfferUrl({FileUrl("size=10", "a.dat")}, 0, "1.0");
    // A check started by hand needs no timer, so it still reaches its result.
    ASSERT_TRUE(Engine->StartCheck());
    EXPECT_TRUE(WaitFor("NoUpdateAvailable"));
}

// The first URL answers only after a delay, so the second StartCheck arrives while it is busy: it
// returns true but the new URL is never requested, and the outcome comes from the first.
TEST_F(TEngineTest, StartCheckWhileATransferRunsChangesNothing)
{
    Engine->InfoFileURL = FixtureUrl("/r?delay_ms=800&text=%23version%3D0.1");
    ASSERT_TRUE(Engine->StartCheck());
    Engine->InfoFileURL = ClosedPortUrl("/other.inf");
    EXPECT_TRUE(Engine->StartCheck());
    EXPECT_TRUE(WaitFor("NoUpdateAvailable"));
    EXPECT_EQ(Events, std::vector<std::string>{"NoUpdateAvailable"});
    EXPECT_EQ(InfoRequests(), 1);
}

// Runs a refusal, then an acceptance. Refused, the check ends in Aborted; accepted, the request is
// sent again with the user and password given and the check ends with no update. Either way the
// first call to the windows is the password question naming the file.
TEST_P(TFailureRowTest, PasswordQuestionRepeatsTheRequestOrCancels)
{
    // Refused first: once accepted, the platform may keep sending the credentials by itself, so
    // each side of the windows has a user of its own.
    const std::string user = UserSideName({GetParam(), 0});
    const std::string fileName = "auth?user=" + user + "&pass=p&realm=updates&text=%23version%3D0.1";
    for (const bool answer : {false, true}) {
        Events.clear();
        Ui->Calls.clear();
        Ui->PasswordAnswer = answer;
        Ui->PasswordUser = user;
        Ui->PasswordPassword = "p";
        // The engine's credentials are cleared each round so that the server's challenge reaches
        // the question again.
        Engine->HTTPUsername.clear();
        Engine->HTTPPassword.clear();
        Engine->ShowMessages = TupUpgradeShowMessages(mPasswordRequest);
        Engine->InfoFileURL = FixtureUrl("/" + fileName);
        ASSERT_TRUE(Engine->StartCheck());
        const std::string end = answer ? "NoUpdateAvailable" : "Aborted";
        EXPECT_TRUE(WaitFor(end));
        EXPECT_EQ(Events, (std::vector<std::string>{"PasswordRequest updates", end}));
        ASSERT_FALSE(Ui->Calls.empty());
        EXPECT_EQ(Ui->Calls.front(), Ui->PasswordAsked(fileName));
    }
}

// First the OnBeginUpgrade handler declines by setting canUpgrade to false, so the user is never
// asked; then, with no handler, the user answers no. Both end in LaterUpgrade and nothing is
// downloaded.
TEST_P(TFailureRowTest, DeclinedOffersEndInLaterUpgrade)
{
    Engine->ShowMessages = TupUpgradeShowMessages(mAskUpgrade);
    Engine->InfoFileURL = OfferUrl({FileUrl("size=10", "a.dat")});

    // Declined by the handler: the user is not asked.
    Engine->OnBeginUpgrade = [this](TComponent*, const std::string&, TupUpgradeMethod,
                                    const std::vector<std::string>&, bool& canUpgrade) {
        Events.push_back("BeginUpgrade");
        canUpgrade = false;
    };
    ASSERT_TRUE(Engine->StartCheck());
    EXPECT_TRUE(WaitFor("LaterUpgrade"));
    EXPECT_EQ(Events, (std::vector<std::string>{"BeginUpgrade", "LaterUpgrade"}));
    EXPECT_TRUE(Ui->Calls.empty());

    // Declined by the user.
    Events.clear();
    // Without a handler the decision falls to the user's question, whose answer is set to false on
    // the next line.
    Engine->OnBeginUpgrade = nullptr;
    Ui->UpgradeAnswer = false;
    ASSERT_TRUE(Engine->StartCheck());
    EXPECT_TRUE(WaitFor("LaterUpgrade"));
    EXPECT_EQ(Events, std::vector<std::string>{"LaterUpgrade"});
    EXPECT_EQ(Ui->Calls.back(), Ui->UpgradeAsked("New"));
    EXPECT_EQ(DownloadRequests(), 0);
}

// An offer with method 2 opens its page through OpenOfferPage and downloads nothing; the extra 500
// of pumping after the first open checks that the page is opened only once.
TEST_F(TEngineTest, RedirectOfferOnlyOpensItsPage)
{
    std::vector<std::string> opened;
    Engine->OpenOfferPage = [&opened](const std::string& url) { opened.push_back(url); };
    const std::string page = FileUrl("text=page", "download.html");
    Engine->InfoFileURL = OfferUrl({page}, 2);
    ASSERT_TRUE(Engine->StartCheck());
    EXPECT_TRUE(PumpUntil([&opened] { return !opened.empty(); }));
    PumpFor(500);
    EXPECT_EQ(opened, std::vector<std::string>{page});
    EXPECT_EQ(Events, std::vector<std::string>{"BeginUpgrade 2 1 New"});
    EXPECT_EQ(DownloadRequests(), 0);
}
