// Real processes: a running client or a stand-in, and a second start of the client beside it.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "LirraClient.h"
#include "ServiceSite.h"
#include "TestProcess.h"
#include "UltraCmdLine.h"

namespace {
constexpr DWORD StartTimeout = 20000;

bool InstanceMutexPresent()
{
    const TScopedHandle mutex(OpenMutexA(SYNCHRONIZE, FALSE, "LirraClient"));
    return mutex.IsValid();
}

std::string Hex(const std::string& bytes)
{
    std::string text;
    for (const unsigned char c : bytes) {
        char hex[3];
        snprintf(hex, sizeof(hex), "%02X", c);
        text += hex;
    }
    return text;
}

// The line the recorder writes for a record carrying text and its terminating zero.
std::string CopyDataLine(unsigned long kind, const std::string& text)
{
    return "copydata " + std::to_string(kind) + " " + std::to_string(text.size() + 1) + " 0 "
           + Hex(text + std::string(1, '\0')) + "\n";
}

std::string CommandTextOf(const std::vector<std::string>& arguments)
{
    TUltraCommandLine commandLine(nullptr);
    commandLine.ParseArguments(arguments);
    return commandLine.CommandText();
}

class SingleInstanceTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(InstanceMutexPresent()) << "another client is running";
        ClientPath = Folder.Path() + "Vokaro.exe";
        ASSERT_TRUE(CopyFileA(VOKARO_EXE_PATH, ClientPath.c_str(), FALSE));
        // With its skin, so that no error report holds up the start.
        std::error_code error;
        std::filesystem::create_directories(Folder.Path() + "Skins\\Full", error);
        std::filesystem::copy(VOKARO_SKIN_DIR, Folder.Path() + "Skins\\Full", error);
        ASSERT_FALSE(error) << error.message();
    }

    // Starts the client and waits for its main window.
    std::unique_ptr<TTestProcess> StartClient(HWND& window, const std::vector<std::string>& arguments = {})
    {
        auto process = std::make_unique<TTestProcess>(ClientPath, arguments);
        window = nullptr;
        WaitUntil([&] { return (window = FindProcessWindow("TfmLirraClient", process->Id())) != nullptr
                               && IsWindowVisible(window); },
                  StartTimeout);
        return process;
    }

    // Starts the client a second time and expects it to end by itself with code 0.
    void StartSecond(const std::vector<std::string>& arguments, DWORD timeout = StartTimeout)
    {
        const TTestProcess second(ClientPath, arguments);
        ASSERT_TRUE(second.WaitForExit(timeout)) << "the second start did not end";
        EXPECT_EQ(second.ExitCode(), 0u);
    }

    TScratchFolder Folder;
    std::string ClientPath;
};

TEST_F(SingleInstanceTest, CloseRequestsHideAndSecondStartShowsAgain)
{
    HWND window = nullptr;
    const auto client = StartClient(window);
    ASSERT_NE(window, nullptr);

    const std::vector<std::vector<std::string>> starts = {{}, {"one"}, {"-a", "b", "c"}};
    const std::pair<UINT, WPARAM> closeRequests[] = {{WM_CLOSE, 0}, {WM_SYSCOMMAND, SC_CLOSE}, {WM_CLOSE, 0}};
    for (size_t i = 0; i < starts.size(); ++i) {
        SCOPED_TRACE(i);
        PostMessageA(window, closeRequests[i].first, closeRequests[i].second, 0);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(window); }, StartTimeout));
        EXPECT_TRUE(client->Running());

        StartSecond(starts[i]);
        EXPECT_TRUE(IsWindowVisible(window));
        EXPECT_EQ(GetForegroundWindow(), window);
        EXPECT_TRUE(client->Running());
    }
}

std::string WindowText(HWND window)
{
    char text[256] = {};
    GetWindowTextA(window, text, sizeof(text) - 1);
    return text;
}

TEST_F(SingleInstanceTest, DebugSwitchShowsTheClientSizeInTheCaption)
{
    const std::string name = std::string("Vokaro(") + SiteHostName(ServiceSiteUrl) + ")";
    HWND window = nullptr;
    auto client = StartClient(window);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(WindowText(window), name);
    PostMessageA(window, WM_COMMAND, cmExit, 0);
    ASSERT_TRUE(client->WaitForExit(StartTimeout));

    client = StartClient(window, {"-_debug_"});
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(WindowText(window), name + " - [400 x 560]");
    RECT frame;
    GetWindowRect(window, &frame);
    RECT client_area;
    GetClientRect(window, &client_area);
    SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left + 20, frame.bottom - frame.top + 10,
                 SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(WindowText(window), name + " - [" + std::to_string(client_area.right + 20) + " x "
                                      + std::to_string(client_area.bottom + 10) + "]");
}

TEST_F(SingleInstanceTest, ExitEndsTheProcessWithCodeZero)
{
    HWND window = nullptr;
    const auto client = StartClient(window);
    ASSERT_NE(window, nullptr);

    PostMessageA(window, WM_COMMAND, cmExit, 0);
    ASSERT_TRUE(client->WaitForExit(StartTimeout));
    EXPECT_EQ(client->ExitCode(), 0u);
    EXPECT_FALSE(InstanceMutexPresent());
}

struct THandOverCase {
    const char* Name;
    const char* Mode;      // how the stand-in for the running client behaves
    const char* ClassName; // the class of its window
    std::vector<std::string> Arguments;
    std::string Received;  // what it records after "ready"
};

void PrintTo(const THandOverCase& test, std::ostream* out)
{
    *out << test.Name;
}

class HandOverTest : public SingleInstanceTest, public testing::WithParamInterface<THandOverCase> {};

TEST_P(HandOverTest, RunningInstanceReceivesExactlyTheRecords)
{
    const THandOverCase& test = GetParam();
    // The stand-in lies in another folder: the mutex alone marks a running instance.
    const TScratchFolder recorderFolder;
    const std::string log = recorderFolder.Path() + "received.log";
    const TTestProcess recorder(RECORDER_EXE_PATH, {log, test.Mode, test.ClassName});
    ASSERT_TRUE(WaitUntil([&] { return ReadWholeFile(log) == "ready\n"; }, StartTimeout));

    StartSecond(test.Arguments, 60000);
    EXPECT_EQ(ReadWholeFile(log), "ready\n" + test.Received);
    EXPECT_TRUE(recorder.Running());
}

const std::string Gbk = "\xC4\xE3\xBA\xC3";

INSTANTIATE_TEST_SUITE_P(
    SecondStart, HandOverTest,
    testing::Values(
        THandOverCase{"NoArgument", "answer", "TfmLirraClient", {}, "reshow\n"},
        THandOverCase{"OneArgument", "answer", "TfmLirraClient", {"one arg"},
                      "reshow\n" + CopyDataLine(1234567, "one arg")},
        THandOverCase{"OneSystemCodePageArgument", "answer", "TfmLirraClient", {Gbk},
                      "reshow\n" + CopyDataLine(1234567, Gbk)},
        THandOverCase{"SeveralArguments", "answer", "TfmLirraClient", {"-Name", "v 1", "w", "-x"},
                      "reshow\n" + CopyDataLine(1234568, CommandTextOf({"-Name", "v 1", "w", "-x"}))},
        THandOverCase{"ClassNameInOtherCase", "answer", "tfmlirraCLIENT", {"one"},
                      "reshow\n" + CopyDataLine(1234567, "one")},
        THandOverCase{"WindowOfAnotherModule", "foreign", "TfmLirraClient", {"one"}, "reshow\n"},
        THandOverCase{"NoWindow", "nowindow", "TfmLirraClient", {"one"}, ""},
        THandOverCase{"WindowThatDoesNotAnswer", "hang", "TfmLirraClient", {}, ""}),
    [](const testing::TestParamInfo<THandOverCase>& info) { return std::string(info.param.Name); });
} // namespace
