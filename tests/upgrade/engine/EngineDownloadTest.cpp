// The downloads of an offer: lost files, lost connections, the size rule, bodies without a
// length, progress, and the names and folders the engine refuses. RestartNeeded is off here, so
// a finished download ends in clean-up; the restart has tests of its own.
#include <windows.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "EngineTestSupport.h"
#include "FixtureServer.h"
#include "MessagePump.h"
#include "UpgraderText.h"

namespace {

// Reads the whole file as raw bytes; when the file can't be opened the stream yields nothing and
// the result is empty.
std::vector<uint8_t> FileBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

} // namespace

// The base SetUp runs first because it creates Engine, which the next line needs.
class TDownloadTest : public TEngineTest {
protected:
    void SetUp() override
    {
        TEngineTest::SetUp();
        Engine->RestartNeeded = false;
    }
};

class TDownloadRowTest : public TFailureRowTest {
protected:
    void SetUp() override
    {
        TFailureRowTest::SetUp();
        Engine->RestartNeeded = false;
    }
};

// Runs every row test once with recorded windows and once with real ones, named by UserSideName.
INSTANTIATE_TEST_SUITE_P(Windows, TDownloadRowTest, ::testing::Values(TUserSide::Recorded, TUserSide::RealWindows),
                         UserSideName);

// Only the case with the lost-file message on and the answer yes skips a.dat and goes on to b.dat.
// With messages off, the yes is never asked for and the download aborts, as it does for a no. No
// .uTMP file is left in any case.
TEST_P(TDownloadRowTest, LostFileIsSkippedOnlyWhenTheUserSaysSo)
{
    const struct {
        uint8_t messages;
        bool answer;
        std::vector<std::string> events;
    } cases[] = {
        {0, true, {"BeginUpgrade 0 2 New", "FileStart a.dat 10", "LostFile 404", "Aborted"}},
        {mLostFile, false, {"BeginUpgrade 0 2 New", "FileStart a.dat 10", "LostFile 404", "Aborted"}},
        {mLostFile, true,
         {"BeginUpgrade 0 2 New", "FileStart a.dat 10", "LostFile 404", "FileStart b.dat 20", "FileDone b.dat.uTMP",
          "EndUpgrade"}},
    };
    for (const auto& c : cases) {
        Events.clear();
        Ui->Calls.clear();
        Ui->LostFileAnswer = c.answer;
        Engine->ShowMessages = TupUpgradeShowMessages(c.messages);
        Engine->InfoFileURL = OfferUrl({FileUrl("status=404&size=10", "a.dat"), FileUrl("size=20", "b.dat")});
        ASSERT_TRUE(Engine->StartCheck());
        EXPECT_TRUE(WaitFor(c.events.back()));
        EXPECT_EQ(Events, c.events);
        // The question for a.dat with status 404 appears only when mLostFile is in ShowMessages.
        const bool asked = std::find(Ui->Calls.begin(), Ui->Calls.end(), Ui->LostFileAsked("a.dat", 404))
                           != Ui->Calls.end();
        EXPECT_EQ(asked, c.messages != 0);
        EXPECT_TRUE(FolderDownloads().empty());
    }
}

// Two ways to lose a file after the first one is done: the server cuts the body at 400 of 1000
// bytes, or it sends 10 bytes and then waits 60000, past StallTimeout 1500. Both end in ConnLost
// and remove only the unfinished file.
TEST_P(TDownloadRowTest, ConnectionLostOrStalledLeavesNoPartialFile)
{
    Engine->StallTimeout = 1500;
    const struct {
        std::string query;
    } cases[] = {{"size=1000&cut=400"}, {"size=1000&chunk=10&chunk_delay_ms=60000"}};
    for (const bool messages : {false, true})
        for (const auto& c : cases) {
            Events.clear();
            Ui->Calls.clear();
            Engine->ShowMessages = TupUpgradeShowMessages(messages ? mConnLost : 0);
            Engine->InfoFileURL = OfferUrl({FileUrl("size=5", "first.dat"), FileUrl(c.query, "a.dat")});
            ASSERT_TRUE(Engine->StartCheck());
            EXPECT_TRUE(WaitFor("ConnLost"));
            EXPECT_EQ(Events, (std::vector<std::string>{"BeginUpgrade 0 2 New", "FileStart first.dat 5",
                                                        "FileDone first.dat.uTMP", "FileStart a.dat 1000",
                                                        "ConnLost"}))
                << c.query;
            EXPECT_EQ(std::find(Ui->Calls.begin(), Ui->Calls.end(), Ui->ErrorShown(usConnectionLost))
                          != Ui->Calls.end(),
                      messages);
            // The files fetched so far stay; the one cut off does not.
            EXPECT_EQ(FolderDownloads(), std::vector<std::string>{"first.dat.uTMP"}) << c.query;
        }
}

// The handler pumps for 1500, three times StallTimeout 500, yet no ConnLost follows: the time
// spent in OnFileStart is not counted as a stall. Because this handler replaces the recording one,
// no FileStart entry is logged.
TEST_F(TDownloadTest, HandlerThatWaitsForTheUserIsNoStall)
{
    Engine->StallTimeout = 500;
    // A question shown from the handler: its message loop runs while the transfer waits.
    Engine->OnFileStart = [this](TComponent*, const std::string&, uint64_t, double, bool&) {
        PumpFor(1500);
        Events.push_back("Answered");
    };
    Engine->InfoFileURL = OfferUrl({FileUrl("size=10", "a.dat")});
    ASSERT_TRUE(Engine->StartCheck());
    EXPECT_TRUE(WaitFor("EndUpgrade"));
    EXPECT_EQ(Events, (std::vector<std::string>{"BeginUpgrade 0 1 New", "Answered", "FileDone a.dat.uTMP", "EndUpgrade"}));
}

// The second file lies on a closed port, so the stop comes after first.dat is done; the error is
// shown, the windows close, and first.dat.uTMP remains.
TEST_P(TDownloadRowTest, ServerGoneDuringTheDownloadStopsIt)
{
    Engine->ShowMessages = TupUpgradeShowMessages(mHostUnreachable);
    Engine->InfoFileURL = OfferUrl({FileUrl("size=5", "first.dat"), ClosedPortUrl("/f/size=10/a.dat")});
    ASSERT_TRUE(Engine->StartCheck());
    EXPECT_TRUE(WaitFor("HostUnreachable 127.0.0.1"));
    EXPECT_EQ(Events, (std::vector<std::string>{"BeginUpgrade 0 2 New", "FileStart first.dat 5",
                                                "FileDone first.dat.uTMP", "HostUnreachable 127.0.0.1"}));
    // The message, then the wizard closes.
    ASSERT_GE(Ui->Calls.size(), 2u);
    // end()[-2] is the call just before the last one.
    EXPECT_EQ(Ui->Calls.end()[-2], Ui->ErrorShown(usHostUnreachable, "http://127.0.0.1'"));
    EXPECT_EQ(Ui->Calls.back(), "CloseWindows");
    EXPECT_EQ(FolderDownloads(), std::vector<std::string>{"first.dat.uTMP"});
}

// b.dat already exists with 100 bytes. In an offer of two files, a b.dat of 100 gets FileStart but
// no FileDone, so it is skipped; alone, it is fetched anyway; at 101 bytes it differs and is
// fetched.
TEST_F(TDownloadTest, SizeRuleSkipsAnEqualFileOnlyInOffersOfSeveralFiles)
{
    Engine->MiscFilesUpgrade = mfuOnlyIfSizeDifferent;
    std::ofstream(Folder() + "b.dat", std::ios::binary) << std::string(100, 'x');
    const struct {
        std::vector<std::string> files;
        std::vector<std::string> events;
    } cases[] = {
        {{FileUrl("size=50", "a.dat"), FileUrl("size=100", "b.dat")},
         {"BeginUpgrade 0 2 New", "FileStart a.dat 50", "FileDone a.dat.uTMP", "FileStart b.dat 100", "EndUpgrade"}},
        {{FileUrl("size=100", "b.dat")},
         {"BeginUpgrade 0 1 New", "FileStart b.dat 100", "FileDone b.dat.uTMP", "EndUpgrade"}},
        {{FileUrl("size=50", "a.dat"), FileUrl("size=101", "b.dat")},
         {"BeginUpgrade 0 2 New", "FileStart a.dat 50", "FileDone a.dat.uTMP", "FileStart b.dat 101",
          "FileDone b.dat.uTMP", "EndUpgrade"}},
    };
    for (const auto& c : cases) {
        Events.clear();
        Engine->InfoFileURL = OfferUrl(c.files);
        ASSERT_TRUE(Engine->StartCheck());
        EXPECT_TRUE(WaitFor("EndUpgrade"));
        EXPECT_EQ(Events, c.events);
    }
}

// a.dat comes with no length and b.dat with a Last-Modified header. Both must arrive complete,
// with the hidden attribute, and only b.dat carries the server's date.
TEST_F(TDownloadTest, BodyWithoutLengthIsWrittenFromMemoryAndStamped)
{
    std::vector<std::vector<uint8_t>> written;
    std::vector<SYSTEMTIME> stamps;
    Engine->OnFileDone = [&](TComponent*, const std::string& fileName) {
        written.push_back(FileBytes(fileName));
        EXPECT_EQ(GetFileAttributesA(fileName.c_str()) & FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_HIDDEN);
        WIN32_FILE_ATTRIBUTE_DATA data;
        GetFileAttributesExA(fileName.c_str(), GetFileExInfoStandard, &data);
        SYSTEMTIME time;
        FileTimeToSystemTime(&data.ftLastWriteTime, &time);
        stamps.push_back(time);
    };
    Engine->InfoFileURL = OfferUrl({FileUrl("size=3000&length=none", "a.dat"),
                                    FileUrl("size=5000&header=Last-Modified:Wed, 03 Mar 2010 10:00:00 GMT",
                                            "b.dat")});
    ASSERT_TRUE(Engine->StartCheck());
    EXPECT_TRUE(WaitFor("EndUpgrade"));
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0], PatternBytes(0, 3000));
    EXPECT_EQ(written[1], PatternBytes(0, 5000));
    // With no length the size shown is 0.0; 5000 bytes show as 5000 / 1024 = 4.88, rounded to 4.9.
    EXPECT_TRUE(std::find(Ui->Calls.begin(), Ui->Calls.end(), "ShowFileSize 0.0") != Ui->Calls.end());
    EXPECT_TRUE(std::find(Ui->Calls.begin(), Ui->Calls.end(), "ShowFileSize 4.9") != Ui->Calls.end());
    EXPECT_EQ(stamps[1].wYear, 2010);
    EXPECT_EQ(stamps[1].wMonth, 3);
    EXPECT_EQ(stamps[1].wDay, 3);
    EXPECT_NE(stamps[0].wYear, 2010);
}

// Total progress counts files, not bytes: halfway through b.dat, the second of two files, it is (1
// + 0.5) / 2 = 75 percent, though 600 of 1100 bytes would be 54.
TEST_F(TDownloadTest, TotalPercentageCountsTheFilesBefore)
{
    // A read asks for the whole buffer: a buffer of half the file makes a report at its middle.
    Engine->SetTransferBufferSize(500);
    std::vector<std::pair<int, int>> secondFile;
    Engine->OnProgress = [&secondFile](TComponent*, const std::string& url, uint64_t, uint64_t, uint32_t, int32_t,
                                       uint8_t percent, uint8_t total, float) {
        if (url.find("b.dat") != std::string::npos)
            secondFile.emplace_back(percent, total);
    };
    Engine->InfoFileURL =
        OfferUrl({FileUrl("size=100", "a.dat"), FileUrl("size=1000&chunk=500&chunk_delay_ms=300", "b.dat")});
    ASSERT_TRUE(Engine->StartCheck());
    EXPECT_TRUE(WaitFor("EndUpgrade"));
    EXPECT_NE(std::find(secondFile.begin(), secondFile.end(), std::make_pair(50, 75)), secondFile.end())
        << ::testing::PrintToString(secondFile);
    EXPECT_EQ(secondFile.back(), std::make_pair(100, 100));
    EXPECT_EQ(Recorded().TotalsShown.back(), 100);
}

// Each name the file system refuses ends at once in LostFile 0 and Aborted. No request is made for
// any of them, and the folder stays empty; the last name is refused for its question mark.
TEST_F(TDownloadTest, NamesTheFileSystemRefusesAreLostFilesAndNeverFetched)
{
    const char* const names[] = {"", ".", "..", "CON", "nul.txt", "COM1", "lpt9.exe", "a|b.exe", "a*b",
                                 "a<b", "a>b", "a\"b", "trailing.", "trailing ", "setup.exe?x=1"};
    for (const char* name : names) {
        Events.clear();
        Engine->InfoFileURL = OfferUrl({FileUrl("size=10", name)});
        ASSERT_TRUE(Engine->StartCheck());
        EXPECT_TRUE(WaitFor("Aborted")) << name;
        EXPECT_EQ(Events, (std::vector<std::string>{"BeginUpgrade 0 1 New", "LostFile 0", "Aborted"})) << name;
    }
    EXPECT_EQ(DownloadRequests(), 0);
    EXPECT_TRUE(FolderDownloads().empty());
}

// A folder named like the download is made first, so the output can't be created and the file is
// lost before any request is sent.
TEST_F(TDownloadTest, OutputThatCannotBeCreatedIsALostFile)
{
    // Before the request: a folder stands where the download would go.
    CreateDirectoryA((Folder() + "a.dat.uTMP").c_str(), nullptr);
    Engine->InfoFileURL = OfferUrl({FileUrl("size=10", "a.dat")});
    ASSERT_TRUE(Engine->StartCheck());
    EXPECT_TRUE(WaitFor("Aborted"));
    EXPECT_EQ(Events, (std::vector<std::string>{"BeginUpgrade 0 1 New", "LostFile 0", "Aborted"}));
    EXPECT_EQ(DownloadRequests(), 0);
    // The folder is removed so it can't affect the second half of the test.
    RemoveDirectoryA((Folder() + "a.dat.uTMP").c_str());

    // After the answer's head: the transfer reports only its general error.
    Events.clear();
    // Here the folder appears only in OnFileStart, after the server has answered, so the file is
    // lost with the answer's 200 instead of 0.
    Engine->OnFileStart = [this](TComponent*, const std::string&, uint64_t, double, bool&) {
        Events.push_back("FileStart");
        CreateDirectoryA((Folder() + "b.dat.uTMP").c_str(), nullptr);
    };
    Engine->InfoFileURL = OfferUrl({FileUrl("size=10", "b.dat")});
    ASSERT_TRUE(Engine->StartCheck());
    EXPECT_TRUE(WaitFor("Aborted"));
    EXPECT_EQ(Events, (std::vector<std::string>{"BeginUpgrade 0 1 New", "FileStart", "LostFile 200", "Aborted"}));
}

// Both stale .uTMP files are gone before the first FileStart, and a .uTMP made during the download
// is removed at the final clean-up too; app.exe is left in place.
TEST_F(TDownloadTest, StaleDownloadsGoBeforeTheFirstFileAndAllGoWithoutRestart)
{
    for (const char* stale : {"old.dll.uTMP", "a.dat.uTMP"})
        std::ofstream(Folder() + stale) << "partial";
    std::vector<std::vector<std::string>> atFileStart;
    Engine->OnFileStart = [&](TComponent*, const std::string&, uint64_t, double, bool&) {
        atFileStart.push_back(FolderDownloads());
    };
    // One left behind by someone else while the download runs goes at the clean-up too.
    Engine->OnFileDone = [this](TComponent*, const std::string&) {
        // Written at each FileDone, so it appears while the download is still running.
        std::ofstream(Folder() + "late.txt.uTMP") << "late";
        Events.push_back("FileDone");
    };
    Engine->InfoFileURL = OfferUrl({FileUrl("size=10", "a.dat"), FileUrl("size=10", "b.dat")});
    ASSERT_TRUE(Engine->StartCheck());
    EXPECT_TRUE(WaitFor("EndUpgrade"));
    ASSERT_EQ(atFileStart.size(), 2u);
    EXPECT_TRUE(atFileStart[0].empty()) << ::testing::PrintToString(atFileStart[0]);
    EXPECT_EQ(Events, (std::vector<std::string>{"BeginUpgrade 0 2 New", "FileDone", "FileDone", "EndUpgrade"}));
    EXPECT_TRUE(FolderDownloads().empty());
    EXPECT_TRUE(Exists("app.exe"));
}

// 100000 bytes in 1000-byte chunks 100 apart take far longer than the 700 pumped, so the engine is
// destroyed mid-download; after FileStart no further event may arrive.
TEST_F(TDownloadTest, DestroyingTheEngineMidDownloadRaisesNothingMore)
{
    Engine->InfoFileURL = OfferUrl({FileUrl("size=100000&chunk=1000&chunk_delay_ms=100", "a.dat")});
    ASSERT_TRUE(Engine->StartCheck());
    ASSERT_TRUE(PumpUntil([this] { return Events.size() == 2; }));
    Engine.reset();
    PumpFor(700);
    EXPECT_EQ(Events, (std::vector<std::string>{"BeginUpgrade 0 1 New", "FileStart a.dat 100000"}));
}
