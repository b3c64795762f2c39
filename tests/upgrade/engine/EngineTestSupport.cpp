/*
 * Builds each engine test's world: a scratch program folder holding the version 1 program as
 * app.exe, a helper path in a temporary folder, a fresh fixture request log, a recorded or
 * real-window user, and an engine aimed at the program whose events are appended to Events as
 * strings. SetUp creates Ui before Engine because the engine is given Ui->Windows(); TearDown
 * destroys them in the reverse order and then the Application. The other helpers build fixture
 * addresses for information files and downloads, pump messages while waiting for events, and list
 * the folder's downloads.
 */
#include "EngineTestSupport.h"

#include <windows.h>

#include <algorithm>

#include "Application.h"

#include "DownloadFolder.h"
#include "FileSystem.h"
#include "FixtureServer.h"
#include "HelperFile.h"
#include "MessagePump.h"
#include "WindowsUser.h"

// Build-time paths, used with "Z:" prefixed as Windows paths in SetUp and percent-encoded for the
// fixture server in ServedFileUrl.
const char* const TProgramFiles::Version1 = PROGRAM_V1_PATH;
const char* const TProgramFiles::Version2 = PROGRAM_V2_PATH;
const char* const TProgramFiles::Version0 = PROGRAM_V0_PATH;

void TEngineTest::SetUp()
{
    FFolder = FScratch.Path() + ProgramFolderName;
    // CreateDirectoryA makes one level at a time, so "Program Files" comes before the program
    // folder under it.
    CreateDirectoryA((FScratch.Path() + "Program Files").c_str(), nullptr);
    CreateDirectoryA(FFolder.c_str(), nullptr);
    ASSERT_TRUE(CopyFileA((std::string("Z:") + TProgramFiles::Version1).c_str(), ProgramPath().c_str(), FALSE));
    SetSelfUpgraderPath(FScratch.Path() + "Temp Dir\\Upgrader.exe");
    CreateDirectoryA((FScratch.Path() + "Temp Dir").c_str(), nullptr);
    ResetFixtureRequests();

    if (Side() == TUserSide::RealWindows) {
        Application = new TApplication(nullptr);
        Application->SetTitle("Engine tests");
        Ui = std::make_unique<TWindowsUser>();
    } else {
        Ui = std::make_unique<TRecordingUi>();
    }
    Engine = std::make_unique<TupUpgradeEngine>(nullptr, Ui->Windows());
    // The real windows run in Chinese Simplified, so the real side is checked against the
    // translated texts.
    if (Side() == TUserSide::RealWindows)
        Engine->Wizard.SetLanguage(wlChineseSimplified);
    Engine->ProgramPath = ProgramPath();
    Engine->ShowMessages = TupUpgradeShowMessages(0);
    Engine->VersionControl = byNumber;
    Engine->VersionNumber = "1.0.0.0";
    RecordEvents();
}

void TEngineTest::TearDown()
{
    // The engine holds the windows Ui gave it, so it must go first.
    Engine.reset();
    Ui.reset();
    delete Application;
    Application = nullptr;
}

std::string UserSideName(const ::testing::TestParamInfo<TUserSide>& side)
{
    return side.param == TUserSide::RealWindows ? "RealWindows" : "Recorded";
}

// Each TFailureRowTest runs twice, and its name ends in Recorded or RealWindows.
INSTANTIATE_TEST_SUITE_P(Windows, TFailureRowTest, ::testing::Values(TUserSide::Recorded, TUserSide::RealWindows),
                         UserSideName);

// Each handler appends one string per event; OfferUrl with one file and method 0 leads to
// "BeginUpgrade 0 1 New".
void TEngineTest::RecordEvents()
{
    TupUpgradeEngine& e = *Engine;
    e.OnBeginUpgrade = [this](TComponent*, const std::string& message, TupUpgradeMethod method,
                              const std::vector<std::string>& files, bool&) {
        Events.push_back("BeginUpgrade " + std::to_string(method) + " " + std::to_string(files.size()) + " "
                         + message);
    };
    e.OnEndUpgrade = [this](TComponent*) { Events.push_back("EndUpgrade"); };
    e.OnLaterUpgrade = [this](TComponent*) { Events.push_back("LaterUpgrade"); };
    e.OnFileStart = [this](TComponent*, const std::string& url, uint64_t size, double, bool&) {
        // Keeps only the URL's last segment: ".../f/size=10/readme.txt" gives "readme.txt".
        Events.push_back("FileStart " + url.substr(url.rfind('/') + 1) + " " + std::to_string(size));
    };
    e.OnFileDone = [this](TComponent*, const std::string& fileName) {
        // Uses the stored file's name, such as "app.exe.uTMP".
        Events.push_back("FileDone " + ExtractFileName(fileName));
    };
    e.OnDoOwnCloseAppMethod = [this](TComponent*) { Events.push_back("CloseApp"); };
    e.OnAborted = [this](TComponent*) { Events.push_back("Aborted"); };
    e.OnConnLost = [this](TComponent*) { Events.push_back("ConnLost"); };
    e.OnHostUnreachable = [this](TComponent*, const std::string&, const std::string& host) {
        Events.push_back("HostUnreachable " + host);
    };
    e.OnNoUpdateAvailable = [this](TComponent*) { Events.push_back("NoUpdateAvailable"); };
    e.OnNoInfoFile = [this](TComponent*) { Events.push_back("NoInfoFile"); };
    e.OnLostFile = [this](TComponent*, const std::string&, int32_t code, bool&) {
        Events.push_back("LostFile " + std::to_string(code));
    };
    e.OnPasswordRequest = [this](TComponent*, const std::string& realm, bool&) {
        Events.push_back("PasswordRequest " + realm);
    };
}

std::string TEngineTest::InfoUrl(const std::string& text)
{
    return FixtureUrl("/r?text=" + PercentEncoded(text));
}

// Lines are joined with CRLF, and URLs are numbered from 1: two files give #url1 and #url2.
std::string TEngineTest::OfferUrl(const std::vector<std::string>& files, int method, const std::string& version)
{
    std::string text = "Upgrade information\r\n#version=" + version + "\r\n#method=" + std::to_string(method)
                       + "\r\n#message={New}\r\n";
    for (size_t i = 0; i < files.size(); ++i)
        text += "#url" + std::to_string(i + 1) + "=" + files[i] + "\r\n";
    return InfoUrl(text);
}

std::string TEngineTest::FileUrl(const std::string& query, const std::string& name)
{
    return FixtureUrl("/f/" + query + "/" + name);
}

std::string TEngineTest::ServedFileUrl(const char* linuxPath, const std::string& name)
{
    return FileUrl("file=" + PercentEncoded(linuxPath), name);
}

// Returns whether the event came within the timeout, and pumps 300 ms more in both cases.
bool TEngineTest::WaitFor(const std::string& event, unsigned timeoutMs)
{
    const bool raised =
        PumpUntil([this, &event] { return std::find(Events.begin(), Events.end(), event) != Events.end(); },
                  timeoutMs);
    PumpFor(300);
    return raised;
}

bool TEngineTest::Exists(const std::string& name) const
{
    return GetFileAttributesA((FFolder + name).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::vector<std::string> TEngineTest::FolderDownloads() const
{
    // Sorted, so comparisons with expected lists do not depend on listing order.
    std::vector<std::string> names = ListDownloads(FFolder);
    std::sort(names.begin(), names.end());
    return names;
}

int TEngineTest::DownloadRequests()
{
    const std::string requests = FixtureRequests();
    int count = 0;
    // The search resumes one character past each match, so every "GET /f/" request is counted
    // once.
    for (size_t at = requests.find("GET /f/"); at != std::string::npos; at = requests.find("GET /f/", at + 1))
        ++count;
    return count;
}
