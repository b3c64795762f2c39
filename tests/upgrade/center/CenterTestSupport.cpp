/*
 * Builds the information files and fixture-server addresses that the center tests offer, and runs
 * each test's fixture. The fixture is a scratch program folder holding version 1 as app.exe, the
 * helper's path inside the scratch folder, and a center made with a test clock and queued random
 * draws. Tests set Now, Draws and the Host fields, call MakeCenter, then pump messages and read
 * back what the center did.
 */
#include "CenterTestSupport.h"

#include <windows.h>

#include <algorithm>
#include <cctype>

#include "Application.h"
#include "DownloadFolder.h"
#include "Encoding.h"
#include "FixtureServer.h"
#include "HelperFile.h"
#include "MessagePump.h"

const char* const ProgramV1Path = PROGRAM_V1_PATH;
const char* const ProgramV2Path = PROGRAM_V2_PATH;

std::string Ansi(const char16_t* text)
{
    return AnsiFromUtf16(text);
}


std::string SiteOffering(const std::string& infoText)
{
    return FixtureUrl("/r?text=" + PercentEncoded(infoText) + "&site=");
}

std::string OfferText(const std::vector<std::string>& files, int method, const std::string& version)
{
    // Files are numbered from #url1 in the order given.
    std::string text = "#version=" + version + "\r\n#method=" + std::to_string(method) + "\r\n#message={New}\r\n";
    for (size_t i = 0; i < files.size(); ++i)
        text += "#url" + std::to_string(i + 1) + "=" + files[i] + "\r\n";
    return text;
}

std::string FileUrl(const std::string& query, const std::string& name)
{
    return FixtureUrl("/f/" + query + "/" + name);
}

std::string ServedFileUrl(const char* linuxPath, const std::string& name)
{
    return FileUrl("file=" + PercentEncoded(linuxPath), name);
}

int DownloadRequests()
{
    const std::string requests = FixtureRequests();
    int count = 0;
    for (size_t at = requests.find("GET /f/"); at != std::string::npos; at = requests.find("GET /f/", at + 1))
        ++count;
    return count;
}

void TCenterTest::SetUp()
{
    // The center is made under this global Application, and TearDown destroys the center before
    // deleting it.
    Application = new TApplication(nullptr);
    FFolder = FScratch.Path() + "Program Files\\Vokaro Test\\";
    CreateDirectoryA((FScratch.Path() + "Program Files").c_str(), nullptr);
    CreateDirectoryA(FFolder.c_str(), nullptr);
    // The Linux path of version 1 is reached through drive Z:.
    ASSERT_TRUE(CopyFileA((std::string("Z:") + ProgramV1Path).c_str(), (FFolder + "app.exe").c_str(), FALSE));
    CreateDirectoryA((FScratch.Path() + "Temp Dir").c_str(), nullptr);
    SetSelfUpgraderPath(FScratch.Path() + "Temp Dir\\Upgrader.exe");
    ResetFixtureRequests();
    Host.Program = FFolder + "app.exe";
    // A closed port by default, so a check in a test that sets no site ends as an unreachable
    // server.
    Host.Site = ClosedPortUrl("");
}

void TCenterTest::TearDown()
{
    Center.reset();
    delete Application;
    Application = nullptr;
}

void TCenterTest::MakeCenter(uint32_t firstDraw, uint32_t startDraw)
{
    Draws = {firstDraw, startDraw};
    // Both functions read the fixture's fields when called, so a test that changes Now later also
    // moves the center's clock. Each draw records its bound and returns the next queued value, or
    // 0 once the queue is empty.
    TCenterClock clock{[this] { return Now; },
                       [this](uint32_t bound) {
                           Bounds.push_back(bound);
                           const uint32_t draw = Draws.empty() ? 0 : Draws.front();
                           if (!Draws.empty())
                               Draws.pop_front();
                           return draw;
                       }};
    Center = std::make_unique<TfmOnlineUpgradeCenter>(nullptr, Host, clock);
    Center->OpenPage = [this](const std::string& page) { OpenedPages.push_back(page); };
}

bool TCenterTest::WaitUntilArmed(unsigned timeoutMs)
{
    const bool armed = PumpUntil([this] { return Center->tmUpgradeCheck->Enabled(); }, timeoutMs);
    // The extra 200 ms are pumped whatever the outcome; only the wait for the timer decides the
    // result.
    PumpFor(200);
    return armed;
}

bool TCenterTest::Exists(const std::string& name) const
{
    return GetFileAttributesA((FFolder + name).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::vector<std::string> TCenterTest::FolderDownloads() const
{
    std::vector<std::string> names = ListDownloads(FFolder);
    std::sort(names.begin(), names.end());
    return names;
}
