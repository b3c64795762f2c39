// The client built for a service on 127.0.0.1, started as a real process against the fixture
// server that stands in for that service: what the client asks of its own site. Unless a test
// routes it elsewhere, the server answers the settings file with its head and half its body and
// then stops, so the download is still running for as long as a test lasts.

#include <gtest/gtest.h>

#include <cstdio>
#include <utility>

#include "ClientUnderTest.h"
#include "FixtureServer.h"
#include "ServiceSite.h"

namespace {
const char* const SettingsPath = "/settings/fix/settings.ini";
const std::string SettingsRequest = std::string("GET ") + SettingsPath + " ";
// A distinctive window size, so that a start with the default shows.
const std::string KeptSettings = "[General]\r\nClientWidth=640\r\nClientHeight=480\r\n";
// Half of the body the server announces for the settings file.
constexpr ULONGLONG ArrivedSettingsBytes = 500;

bool Requested(const std::string& requestLine)
{
    return FixtureRequests().find(requestLine) != std::string::npos;
}

ULONGLONG FileSize(const std::string& fileName)
{
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    if (!GetFileAttributesExA(fileName.c_str(), GetFileExInfoStandard, &data))
        return 0;
    return (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// Ends the client as a user does: the tray menu's last entry, Exit.
void ExitThroughTrayMenu(const TClientUnderTest& client)
{
    client.Choose(client.OpenTrayMenu(), -1);
    ASSERT_TRUE(client.Process().WaitForExit(ClientTimeout)) << "the client hangs in Exit";
    EXPECT_EQ(client.Process().ExitCode(), 0u);
}

class ExitTest : public testing::TestWithParam<std::string> {};

// With a settings file it stays as it was; without one none appears.
TEST_P(ExitTest, ExitWhileTheSettingsDownloadRunsEndsWithZeroAndLeavesSettingsIniAsItWas)
{
    const std::string& settings = GetParam();
    ResetFixtureRequests();
    const TClientUnderTest client({settings});
    ASSERT_NE(client.Window(), nullptr);
    ASSERT_TRUE(WaitUntil([] { return Requested(SettingsRequest); }, ClientTimeout)) << FixtureRequests();
    // The half that arrived lies in the download's file: the transfer is under way.
    ASSERT_TRUE(WaitUntil([&] { return FileSize(client.Folder() + "Settings.ini.tmp") == ArrivedSettingsBytes; },
                          ClientTimeout));

    ExitThroughTrayMenu(client);
    const std::string settingsFile = client.Folder() + "Settings.ini";
    EXPECT_EQ(FileIsThere(settingsFile), !settings.empty());
    EXPECT_EQ(ReadTextFile(settingsFile), settings);
}

INSTANTIATE_TEST_SUITE_P(SettingsFile, ExitTest,
                         testing::Values(KeptSettings, std::string()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             return std::string(info.param.empty() ? "None" : "Present");
                         });

// The settings file's request answered as another target while it lives; the former route
// comes back after.
class TSettingsRoute {
public:
    explicit TSettingsRoute(const std::string& target) : FFormer(RouteFixturePath(SettingsPath, target)) {}
    ~TSettingsRoute() { RouteFixturePath(SettingsPath, FFormer); }
    TSettingsRoute(const TSettingsRoute&) = delete;
    TSettingsRoute& operator=(const TSettingsRoute&) = delete;

private:
    std::string FFormer;
};

using TClientSize = std::pair<LONG, LONG>;

TClientSize ClientSize(HWND window)
{
    RECT rect = {};
    GetClientRect(window, &rect);
    return {rect.right, rect.bottom};
}

const TClientSize KeptSize = {640, 480};
const std::string ServedSettings = "[General]\r\nClientWidth=520\r\nClientHeight=400\r\n";
const TClientSize ServedSize = {520, 400};

// The text as one chunk of the chunked transfer encoding, then the last chunk.
std::string ChunkFramed(const std::string& text)
{
    char size[16] = {};
    std::snprintf(size, sizeof size, "%x", static_cast<unsigned>(text.size()));
    return size + ("\r\n" + text + "\r\n0\r\n\r\n");
}

struct TSettingsAnswerCase {
    const char* Name;
    std::string Answer; // the fixture target that answers the settings file
    bool Applied;
};

void PrintTo(const TSettingsAnswerCase& test, std::ostream* out)
{
    *out << test.Name;
}

class SettingsAnswerTest : public testing::TestWithParam<TSettingsAnswerCase> {};

// Whatever the server answers, Settings.ini is either the whole new file or the old one byte for
// byte; the window keeps the size it started with, and the next start uses the file on disk.
TEST_P(SettingsAnswerTest, OnlyAWholeAnswerReplacesSettingsIniAndTheClientRunsOn)
{
    const TSettingsAnswerCase& test = GetParam();
    const TSettingsRoute route(test.Answer);
    ResetFixtureRequests();
    TClientUnderTest client({KeptSettings});
    ASSERT_NE(client.Window(), nullptr);
    const std::string settingsFile = client.Folder() + "Settings.ini";
    // The download's file exists before its request leaves, and is gone once it has ended.
    ASSERT_TRUE(WaitUntil([&] { return Requested(SettingsRequest) && !FileIsThere(settingsFile + ".tmp"); },
                          ClientTimeout))
        << FixtureRequests();
    const std::string& expected = test.Applied ? ServedSettings : KeptSettings;
    // The size first: a file that took the endless body is too large to show.
    ASSERT_EQ(FileSize(settingsFile), expected.size());
    EXPECT_EQ(ReadTextFile(settingsFile), expected);
    EXPECT_EQ(ClientSize(client.Window()), KeptSize);
    EXPECT_TRUE(IsWindowVisible(client.Window()));

    ExitThroughTrayMenu(client);
    client.StartAgain();
    ASSERT_NE(client.Window(), nullptr);
    EXPECT_EQ(ClientSize(client.Window()), test.Applied ? ServedSize : KeptSize);
}

INSTANTIATE_TEST_SUITE_P(
    Server, SettingsAnswerTest,
    testing::Values(
        TSettingsAnswerCase{"WholeFile", "/r?text=" + PercentEncoded(ServedSettings), true},
        TSettingsAnswerCase{"Chunked",
                            "/r?length=none&header=" + PercentEncoded("Transfer-Encoding: chunked")
                                + "&text=" + PercentEncoded(ChunkFramed(ServedSettings)),
                            false},
        TSettingsAnswerCase{"UnreadableLength",
                            "/r?length=" + PercentEncoded("500, 500") + "&text=" + PercentEncoded(ServedSettings),
                            false},
        TSettingsAnswerCase{"CutShort", "/r?cut=20&text=" + PercentEncoded(ServedSettings), false},
        // Far over the size a settings file may have, with no length to refuse it by.
        TSettingsAnswerCase{"EndlessBody", "/r?length=none&size=" + std::to_string(16 << 20), false}),
    [](const testing::TestParamInfo<TSettingsAnswerCase>& info) { return std::string(info.param.Name); });

struct THomeCase {
    const char* Name;
    std::string HomeUrl;
    std::string Request; // the request line's start that the browser's page brings
};

void PrintTo(const THomeCase& test, std::ostream* out)
{
    *out << test.Name;
}

class HomePageTest : public testing::TestWithParam<THomeCase> {};

// The site address is the fixture server's root, so a request for "/" is the browser opening
// the site: the settings and the upgrade check ask for paths of their own.
TEST_P(HomePageTest, TheBrowserOpensTheHomePageOrTheSiteInstead)
{
    const THomeCase& test = GetParam();
    ResetFixtureRequests();
    const TClientUnderTest client({"[General]\r\nHomeUrl=" + test.HomeUrl + "\r\n"});
    ASSERT_NE(client.Window(), nullptr);
    EXPECT_EQ(WindowText(client.Window()), std::string("Vokaro(") + SiteHostName(ServiceSiteUrl) + ")");
    EXPECT_TRUE(WaitUntil([&] { return Requested(test.Request); }, ClientTimeout)) << FixtureRequests();
    const bool siteRequested = Requested("GET / ");
    EXPECT_EQ(siteRequested, test.Request == "GET / ") << FixtureRequests();
}

INSTANTIATE_TEST_SUITE_P(
    Settings, HomePageTest,
    testing::Values(THomeCase{"EmptyHomeUrlOpensTheSite", "", "GET / "},
                    THomeCase{"FileHomeUrlOpensTheSite", "file:///C:/windows/notepad.exe", "GET / "},
                    THomeCase{"HomeUrlOpensThatPage", FixtureUrl("/r?text=player&page=site-test"),
                              "GET /r?text=player&page=site-test "}),
    [](const testing::TestParamInfo<THomeCase>& info) { return std::string(info.param.Name); });
} // namespace
