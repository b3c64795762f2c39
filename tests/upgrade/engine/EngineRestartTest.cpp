// The end of a download with RestartNeeded: the checks on the program that arrived, the
// helper written out of the resource and started, and the wizard's part in it. The test
// program's "UPHELPER" resource is a probe that writes down its command line.
#include <windows.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "EngineTestSupport.h"
#include "HelperFile.h"
#include "MessagePump.h"

namespace {

// The probe writes its file beside its own executable, so the file lives in the self-upgrader
// path's folder; rfind keeps the trailing backslash, and a path with none gives npos + 1 = 0,
// which leaves the bare name.
std::string HelperCommandFile()
{
    const std::string& helper = SelfUpgraderPath();
    return helper.substr(0, helper.rfind('\\') + 1) + "helper-command.txt";
}

// Reads in binary so the probe's bytes come back untranslated; a file that cannot be opened yields
// an empty string.
std::string ReadText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

bool FileExists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

} // namespace

// The probe's recorded command line must be the quoted helper path, the quoted program path, then
// '+', the restart parameters and the method digit: "/afterupgrade" with method 1 gives
// "+/afterupgrade1", and empty parameters give "+ 0".
TEST_F(TEngineTest, HelperStartsWithQuotedPathsAndTheMethodDigit)
{
    const struct {
        std::vector<std::string> files;
        int method;
        std::string restartParams;
        std::string argument;
    } cases[] = {
        {{ServedFileUrl(TProgramFiles::Version2, "app.exe"), FileUrl("size=10", "readme.txt")}, 0, "/afterupgrade",
         "+/afterupgrade0"},
        // A setup program's own version is not the program's.
        {{ServedFileUrl(TProgramFiles::Version0, "setup.exe")}, 1, "/afterupgrade", "+/afterupgrade1"},
        // A newer program under another name: the helper puts it in place of the program.
        {{ServedFileUrl(TProgramFiles::Version2, "new.exe")}, 0, "/VERYSILENT /LOG", "+/VERYSILENT /LOG0"},
        {{FileUrl("size=10", "readme.txt")}, 0, "", "+ 0"},
    };
    for (const auto& c : cases) {
        Events.clear();
        // Removes the previous case's probe output, so that a stale file cannot satisfy the wait
        // below.
        DeleteFileA(HelperCommandFile().c_str());
        Engine->SetRestartParams(c.restartParams);
        Engine->InfoFileURL = OfferUrl(c.files, c.method);
        ASSERT_TRUE(Engine->StartCheck());
        EXPECT_TRUE(WaitFor("CloseApp"));
        ASSERT_FALSE(Events.empty());
        // The second-to-last event: EndUpgrade must come directly before CloseApp.
        EXPECT_EQ(Events.end()[-2], "EndUpgrade");
        EXPECT_EQ(Events.back(), "CloseApp");
        // The probe runs as its own process, so messages are pumped until its file shows; the
        // case's argument names the failing row.
        ASSERT_TRUE(PumpUntil([] { return FileExists(HelperCommandFile()); })) << c.argument;
        // The probe creates its file before writing to it, so its existence alone does not mean
        // the text is complete.
        PumpFor(200);
        EXPECT_EQ(ReadText(HelperCommandFile()),
                  "\"" + SelfUpgraderPath() + "\" \"" + ProgramPath() + "\" " + c.argument);
        // The downloads wait for the helper.
        EXPECT_EQ(FolderDownloads().size(), c.files.size());
    }
}

TEST_F(TEngineTest, ProgramThatIsNoImageOrNotNewerIsNeverHandedOver)
{
    const struct {
        std::string url;
        int method;
    } cases[] = {
        {FileUrl("text=%3Chtml%3ELogin%20first%3C%2Fhtml%3E", "app.exe"), 0},
        {FileUrl("text=%3Chtml%3E%3C%2Fhtml%3E", "SETUP.EXE"), 1},
        {FileUrl("size=0", "app.exe"), 0},
        {ServedFileUrl(TProgramFiles::Version0, "app.exe"), 0},
        {ServedFileUrl(TProgramFiles::Version1, "app.exe"), 0},
        {ServedFileUrl(TProgramFiles::Version0, "other.exe"), 0},
    };
    for (const auto& c : cases) {
        Events.clear();
        // readme.txt comes first, so aborting must also remove a download that had already
        // finished.
        Engine->InfoFileURL = OfferUrl({FileUrl("size=10", "readme.txt"), c.url}, c.method);
        ASSERT_TRUE(Engine->StartCheck());
        EXPECT_TRUE(WaitFor("Aborted")) << c.url;
        ASSERT_GE(Events.size(), 2u);
        // compare(0, 9, ...) checks only the "FileDone " prefix, since the name differs by case.
        EXPECT_EQ(Events.end()[-2].compare(0, 9, "FileDone "), 0) << c.url;
        EXPECT_EQ(Events.back(), "Aborted");
        EXPECT_TRUE(FolderDownloads().empty()) << c.url;
        // The helper is not even written out of the resource.
        EXPECT_FALSE(FileExists(SelfUpgraderPath()));
    }
    // A helper started late would have written its file within this pause.
    PumpFor(300);
    EXPECT_FALSE(FileExists(HelperCommandFile()));
}

TEST_F(TEngineTest, HelperThatCannotBeWrittenEndsInAbortedAndKeepsTheDownloads)
{
    const std::string planted = SelfUpgraderPath();
    // The folder does not exist, so writing the helper fails after the program has arrived.
    SetSelfUpgraderPath(Folder() + "no such folder\\Upgrader.exe");
    Engine->InfoFileURL = OfferUrl({ServedFileUrl(TProgramFiles::Version2, "app.exe")});
    ASSERT_TRUE(Engine->StartCheck());
    EXPECT_TRUE(WaitFor("Aborted"));
    // Events[1] is compared with itself: only its position is checked, not its text.
    EXPECT_EQ(Events, (std::vector<std::string>{"BeginUpgrade 0 1 New", Events[1], "FileDone app.exe.uTMP",
                                                "Aborted"}));
    // The program stays downloaded under its temporary name.
    EXPECT_EQ(FolderDownloads(), std::vector<std::string>{"app.exe.uTMP"});
    // Restores the path that SetUp chose, for anything that runs later in this test.
    SetSelfUpgraderPath(planted);
}

TEST_F(TEngineTest, ShownWizardIsWaitedForAndAHiddenOneIsNot)
{
    // With no restart, the visible wizard is waited for; the recorded side ends it when the engine
    // brings it forward, so WizardClosed is the last call, and 2048 bytes show as 2.0.
    Engine->RestartNeeded = false;
    Engine->InfoFileURL = OfferUrl({FileUrl("size=2048", "a.dat")});
    ASSERT_TRUE(Engine->StartCheck());
    EXPECT_TRUE(WaitFor("EndUpgrade"));
    EXPECT_EQ(Ui->Calls, (std::vector<std::string>{"ShowUpgradeWizard visible",
                                                  "ShowFileStart a.dat 1/1", "ShowFileSize 2.0",
                                                  "ShowFinishedPage", "WizardClosed"}));
    EXPECT_EQ(Recorded().TotalsShown.back(), 100);

    // A hidden wizard is not waited for, and a disabled one is not made.
    for (const bool enabled : {true, false}) {
        Events.clear();
        Ui->Calls.clear();
        Engine->RestartNeeded = false;
        Engine->WizardWndVisible = false;
        Engine->Wizard.Enabled = enabled;
        Engine->InfoFileURL = OfferUrl({FileUrl("size=10", "a.dat")});
        ASSERT_TRUE(Engine->StartCheck());
        EXPECT_TRUE(WaitFor("EndUpgrade"));
        const std::vector<std::string> hidden = {"ShowUpgradeWizard hidden", "ShowFileStart a.dat 1/1",
                                                 "ShowFileSize 0.0", "ShowFinishedPage"};
        EXPECT_EQ(Ui->Calls, enabled ? hidden : std::vector<std::string>{});
    }
}

// This runs on both sides. Closing on the finished page starts the helper; cancelling there aborts
// after the program arrived; the slow file (100 chunks of 1000 bytes, 100 ms apart, about 10 s) is
// cancelled mid-way, leaving no FileDone and no download.
TEST_P(TFailureRowTest, ShownWizardClosedOrCancelledByTheUser)
{
    using TEnd = TUpgradeUser::TWizardEnd;
    const std::string program = ServedFileUrl(TProgramFiles::Version2, "app.exe");
    const struct {
        TEnd end;
        std::string file;
        std::string lastEvent;
        size_t filesDone;
    } cases[] = {
        {TEnd::Closes, program, "CloseApp", 1},
        {TEnd::Cancels, program, "Aborted", 1},
        // The file cut off goes with the upgrade.
        {TEnd::CancelsWhileDownloading, FileUrl("size=100000&chunk=1000&chunk_delay_ms=100", "a.dat"), "Aborted", 0},
    };
    for (const auto& c : cases) {
        // Tags every failure in this iteration with the case's file URL.
        SCOPED_TRACE(c.file);
        Events.clear();
        Ui->Calls.clear();
        DeleteFileA(HelperCommandFile().c_str());
        Ui->WizardEnd = c.end;
        Engine->InfoFileURL = OfferUrl({c.file});
        ASSERT_TRUE(Engine->StartCheck());
        EXPECT_TRUE(WaitFor(c.lastEvent));
        EXPECT_EQ(Events.back(), c.lastEvent);
        const bool closes = c.end == TEnd::Closes;
        EXPECT_EQ(std::count(Events.begin(), Events.end(), "EndUpgrade"), closes ? 1 : 0);
        EXPECT_EQ(std::count_if(Events.begin(), Events.end(),
                                [](const std::string& event) { return event.rfind("FileDone ", 0) == 0; }),
                  c.filesDone);
        EXPECT_EQ(FolderDownloads().size(), c.filesDone);
        // Each side records its own wizard closing exactly once per case.
        EXPECT_EQ(std::count(Ui->Calls.begin(), Ui->Calls.end(), "WizardClosed"), 1);
        // Cancelling is asked first, and then nothing is handed over.
        EXPECT_EQ(std::count(Ui->Calls.begin(), Ui->Calls.end(), Ui->CancelAsked()), closes ? 0 : 1);
        // Waits 5000 ms where the helper must start but only 500 ms where it must not, and the
        // result must equal whether the user closed.
        EXPECT_EQ(PumpUntil([] { return FileExists(HelperCommandFile()); }, closes ? 5000 : 500), closes);
    }
}

// Drives THelperFile directly: from the moment it is written until it is started, the file refuses
// writers, deletion and renaming; Start runs it once, and a second Start fails.
TEST(HelperFile, IsHeldAgainstWritersFromItsCheckUntilItsStart)
{
    TScratchFolder scratch;
    const std::string before = SelfUpgraderPath();
    SetSelfUpgraderPath(scratch.Path() + "Upgrader.exe");
    {
        // The test executable's own module, whose "UPHELPER" resource is the probe.
        THelperFile helper(GetModuleHandleA(nullptr));
        ASSERT_TRUE(helper.Written());
        // Nobody can put another program in its place meanwhile.
        const HANDLE writer = CreateFileA(helper.Path().c_str(), GENERIC_WRITE,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                          OPEN_EXISTING, 0, nullptr);
        EXPECT_EQ(writer, INVALID_HANDLE_VALUE);
        EXPECT_FALSE(DeleteFileA(helper.Path().c_str()));
        EXPECT_FALSE(MoveFileA(helper.Path().c_str(), (scratch.Path() + "moved.exe").c_str()));

        ASSERT_TRUE(helper.Start(scratch.Path() + "app.exe", "+x0"));
        ASSERT_TRUE(PumpUntil([] { return FileExists(HelperCommandFile()); }));
        PumpFor(200);
        EXPECT_EQ(ReadText(HelperCommandFile()),
                  "\"" + scratch.Path() + "Upgrader.exe\" \"" + scratch.Path() + "app.exe\" +x0");
        EXPECT_FALSE(helper.Start(scratch.Path() + "app.exe", "+x0"));
    }
    // Once the helper object has gone out of scope, the file can be deleted.
    EXPECT_TRUE(DeleteFileA((scratch.Path() + "Upgrader.exe").c_str()));
    SetSelfUpgraderPath(before);
}
