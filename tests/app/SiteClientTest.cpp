// The client built for a service on 127.0.0.1, started as a real process against the fixture
// server that stands in for that service: what the client asks of its own site. The server
// answers the settings file with its head and half its body and then stops, so the download is
// still running for as long as a test lasts.

#include <gtest/gtest.h>

#include "ClientUnderTest.h"
#include "FixtureServer.h"
#include "ServiceSite.h"

namespace {
const char* const SettingsRequest = "GET /settings/fix/settings.ini ";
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

    client.Choose(client.OpenTrayMenu(), -1);
    ASSERT_TRUE(client.Process().WaitForExit(ClientTimeout)) << "the client hangs in Exit";
    EXPECT_EQ(client.Process().ExitCode(), 0u);
    const std::string settingsFile = client.Folder() + "Settings.ini";
    EXPECT_EQ(FileIsThere(settingsFile), !settings.empty());
    EXPECT_EQ(ReadTextFile(settingsFile), settings);
}

INSTANTIATE_TEST_SUITE_P(SettingsFile, ExitTest,
                         testing::Values("[General]\r\nClientWidth=640\r\nClientHeight=480\r\n", ""),
                         [](const testing::TestParamInfo<std::string>& info) {
                             return std::string(info.param.empty() ? "None" : "Present");
                         });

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
