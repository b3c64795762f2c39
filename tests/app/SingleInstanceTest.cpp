// Real processes: a running client or a stand-in, and a second start of the client beside it.

#include <gtest/gtest.h>

#include <windows.h>
#include <sddl.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "LirraClient.h"
#include "ServiceSite.h"
#include "TestProcess.h"
#include "UltraCmdLine.h"

namespace {
constexpr DWORD StartTimeout = 20000;

// Opens the instance mutex by name with only SYNCHRONIZE access; the result is false both when no
// such mutex exists and when it exists but may not be opened.
bool InstanceMutexPresent()
{
    const TScopedHandle mutex(OpenMutexA(SYNCHRONIZE, FALSE, "LirraClient"));
    return mutex.IsValid();
}

// Each byte becomes two upper-case hex digits, so "ab" gives "6162"; the cast to unsigned char
// keeps bytes above 0x7F to their two digits instead of a sign-extended value.
std::string Hex(const std::string& bytes)
{
    std::string text;
    for (const char byte : bytes) {
        char hex[3];
        snprintf(hex, sizeof(hex), "%02X", static_cast<unsigned char>(byte));
        text += hex;
    }
    return text;
}

// The line the recorder writes for a record carrying text and its terminating zero.
std::string CopyDataLine(unsigned long kind, const std::string& text)
{
    // The size counts the terminating zero, which is also hex-encoded, so CopyDataLine(1, "ab")
    // gives "copydata 1 3 0 616200" and a newline.
    return "copydata " + std::to_string(kind) + " " + std::to_string(text.size() + 1) + " 0 "
           + Hex(text + std::string(1, '\0')) + "\n";
}

// Builds the expected text of a several-argument record by handing the arguments to
// TUltraCommandLine, so the expectation follows whatever text that class produces.
std::string CommandTextOf(const std::vector<std::string>& arguments)
{
    TUltraCommandLine commandLine(nullptr);
    commandLine.ParseArguments(arguments);
    return commandLine.CommandText();
}

// Every test gets its own scratch folder holding a copy of the client and its skin, and starts
// from a state where no instance mutex exists.
class SingleInstanceTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A client already running would take over every second start, so the test stops here
        // rather than reporting misleading results.
        ASSERT_FALSE(InstanceMutexPresent()) << "another client is running";
        ClientPath = Folder.Path() + "Vokaro.exe";
        ASSERT_TRUE(CopyFileA(VOKARO_EXE_PATH, ClientPath.c_str(), FALSE));
        // With its skin, so that no error report holds up the start.
        std::error_code error;
        // The target folder is made first so that the skin files can be copied into it.
        std::filesystem::create_directories(Folder.Path() + "Skins\\Full", error);
        std::filesystem::copy(VOKARO_SKIN_DIR, Folder.Path() + "Skins\\Full", error);
        ASSERT_FALSE(error) << error.message();
    }

    // Starts the client and waits for its main window.
    std::unique_ptr<TTestProcess> StartClient(HWND& window, const std::vector<std::string>& arguments = {})
    {
        // On timeout the window holds whatever the last poll found, which may be null or a window
        // not yet visible, so every caller checks it.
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
        // An ASSERT here returns only from this helper, and the test goes on after it; the second
        // process's handle is released when this function returns.
        const TTestProcess second(ClientPath, arguments);
        ASSERT_TRUE(second.WaitForExit(timeout)) << "the second start did not end";
        EXPECT_EQ(second.ExitCode(), 0u);
    }

    TScratchFolder Folder;
    std::string ClientPath;
};

// Three close requests, each followed by a second start with different arguments; the checks right
// after the second start ends require the re-show and activation to be done before it exits.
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
    // One less than the buffer is passed, so a caption is cut to at most 254 characters.
    GetWindowTextA(window, text, sizeof(text) - 1);
    return text;
}

// The switch is written in lower case here; the caption must show the client area's size, not the
// frame's.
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
    // The frame grows by 20 by 10, so a 400 by 560 client area becomes 420 by 570, and
    // GetClientRect's right and bottom are that area's width and height.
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
    // Once the client has exited its mutex must be gone, which is also what the next test's SetUp
    // requires.
    EXPECT_FALSE(InstanceMutexPresent());
}

// The copies are created paused and resumed one right after another, so they reach the instance
// check close together; the three rounds repeat that race.
TEST_F(SingleInstanceTest, CopiesStartedAtOnceLeaveOneClient)
{
    constexpr size_t Copies = 3;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        std::vector<std::unique_ptr<TTestProcess>> starts;
        for (size_t i = 0; i < Copies; ++i)
            starts.push_back(std::make_unique<TTestProcess>(ClientPath, std::vector<std::string>{}, TStart::Paused));
        for (const auto& start : starts)
            start->Resume();
        // All but one end by themselves with code 0; that one shows its window.
        ASSERT_TRUE(WaitUntil([&] {
            size_t ended = 0;
            for (const auto& start : starts)
                ended += start->Running() ? 0u : 1u;
            // Exactly two ended copies counts as success; the loop also waits while fewer have
            // ended.
            return ended == Copies - 1;
        }, StartTimeout)) << "not exactly one copy kept running";
        for (const auto& start : starts) {
            // The copy still running has no exit code yet, so only the ended ones are checked.
            if (start->Running())
                continue;
            EXPECT_EQ(start->ExitCode(), 0u);
        }
        const auto client = std::find_if(starts.begin(), starts.end(), [](const auto& start) { return start->Running(); });
        ASSERT_NE(client, starts.end());
        HWND window = nullptr;
        ASSERT_TRUE(WaitUntil([&] { return (window = FindProcessWindow("TfmLirraClient", (*client)->Id())) != nullptr
                                           && IsWindowVisible(window); },
                              StartTimeout));
        // The survivor is closed so that no mutex is left for the next round.
        PostMessageA(window, WM_COMMAND, cmExit, 0);
        ASSERT_TRUE((*client)->WaitForExit(StartTimeout));
    }
}

TEST_F(SingleInstanceTest, AMutexThisCopyMayNotOpenMeansAnotherCopyRuns)
{
    // A mutex of that name from another program, whose access list lets nobody in.
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    // "D:" gives an empty access list, which grants no access to anyone, the creator included.
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorA("D:", SDDL_REVISION_1, &descriptor, nullptr));
    SECURITY_ATTRIBUTES attributes = {sizeof(attributes), descriptor, FALSE};
    const TScopedHandle foreign(CreateMutexA(&attributes, FALSE, "LirraClient"));
    // The descriptor is needed only while the mutex is created.
    LocalFree(descriptor);
    ASSERT_TRUE(foreign.IsValid());
    // The test process itself is refused, so the client meets the same ERROR_ACCESS_DENIED when it
    // tries to open the mutex.
    ASSERT_FALSE(TScopedHandle(OpenMutexA(MUTEX_ALL_ACCESS, FALSE, "LirraClient")).IsValid());
    ASSERT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));

    const TTestProcess start(ClientPath, {});
    ASSERT_TRUE(start.WaitForExit(StartTimeout)) << "the start ran as the first copy";
    EXPECT_EQ(start.ExitCode(), 0u);
    // Besides ending with code 0, the refused start must never have shown a main window.
    EXPECT_EQ(FindProcessWindow("TfmLirraClient", start.Id()), nullptr);
}

struct THandOverCase {
    const char* Name;
    const char* Mode; // how the stand-in for the running client behaves, or "client"
    std::vector<std::string> Arguments;
    // The text expected after the log's first line, compared whole, so a missing, extra or
    // repeated record fails the case.
    std::string Received; // what reaches the running client's window
};

void PrintTo(const THandOverCase& test, std::ostream* out)
{
    *out << test.Name;
}

class HandOverTest : public SingleInstanceTest, public testing::WithParamInterface<THandOverCase> {};

// The running client is a copy of the same program: the second start finds its window by the
// instance handle, which names the same file in both processes only when it is the same image.
// A spy hooked into the client's thread writes down what its window receives.
TEST_P(HandOverTest, RunningClientReceivesExactlyTheRecords)
{
    const THandOverCase& test = GetParam();
    HWND window = nullptr;
    const auto client = StartClient(window);
    ASSERT_NE(window, nullptr);
    // The spy is copied into the scratch folder, so its log is written beside it there.
    const std::string spy = Folder.Path() + "CopyDataSpy.dll";
    ASSERT_TRUE(CopyFileA(SPY_DLL_PATH, spy.c_str(), FALSE));
    const HMODULE library = LoadLibraryA(spy.c_str());
    ASSERT_NE(library, nullptr);
    const auto hookProc = reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(GetProcAddress(library, "SpyCallWndProc")));
    ASSERT_NE(hookProc, nullptr);
    // The hook is set on the thread that owns the client's window, so the spy sees the messages
    // that window receives.
    const HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, hookProc, library, GetWindowThreadProcessId(window, nullptr));
    ASSERT_NE(hook, nullptr);
    // A message sent to the hooked thread makes the hook run there, and the spy then writes its
    // first line.
    SendMessageA(window, WM_NULL, 0, 0);
    const std::string log = spy + ".log";
    // Only after "watching" is logged does the second start begin, so every later line stems from
    // that start.
    ASSERT_TRUE(WaitUntil([&] { return ReadTextFile(log) == "watching\n"; }, StartTimeout));
    UnhookWindowsHookEx(hook);
    FreeLibrary(library);

    StartSecond(test.Arguments);
    EXPECT_EQ(ReadTextFile(log), "watching\n" + test.Received);
    // Handing over its records must not end the running client.
    EXPECT_TRUE(client->Running());
}

const std::string Gbk = "\xC4\xE3\xBA\xC3";

INSTANTIATE_TEST_SUITE_P(
    SecondStart, HandOverTest,
    testing::Values(
        THandOverCase{"NoArgument", "client", {}, "reshow\n"},
        THandOverCase{"OneArgument", "client", {"one arg"}, "reshow\n" + CopyDataLine(1234567, "one arg")},
        THandOverCase{"OneSystemCodePageArgument", "client", {Gbk}, "reshow\n" + CopyDataLine(1234567, Gbk)},
        THandOverCase{"SeveralArguments", "client", {"-Name", "v 1", "w", "-x"},
                      "reshow\n" + CopyDataLine(1234568, CommandTextOf({"-Name", "v 1", "w", "-x"}))}),
    [](const testing::TestParamInfo<THandOverCase>& info) { return std::string(info.param.Name); });

// Same cases type and test steps, but the running side is the recorder in another folder rather
// than a copy of the client.
class StandInHandOverTest : public HandOverTest {};

// A stand-in holds the mutex in another folder: the mutex alone marks a running instance, and
// a window that is not the client's own program gets nothing but the re-show.
TEST_P(StandInHandOverTest, OnlyTheClientsOwnWindowGetsTheRecords)
{
    const THandOverCase& test = GetParam();
    const TScratchFolder recorderFolder;
    const std::string log = recorderFolder.Path() + "received.log";
    // The recorder is given its log path, its mode and the window class the client's second start
    // looks for.
    const TTestProcess recorder(RECORDER_EXE_PATH, {log, test.Mode, "TfmLirraClient"});
    ASSERT_TRUE(WaitUntil([&] { return ReadTextFile(log) == "ready\n"; }, StartTimeout));

    // The longer limit leaves room for the case whose window never answers, which must still end
    // by itself with code 0.
    StartSecond(test.Arguments, 60000);
    EXPECT_EQ(ReadTextFile(log), "ready\n" + test.Received);
    EXPECT_TRUE(recorder.Running());
}

INSTANTIATE_TEST_SUITE_P(
    SecondStart, StandInHandOverTest,
    testing::Values(THandOverCase{"WindowOfAnotherModule", "foreign", {"one"}, "reshow\n"},
                    THandOverCase{"NoWindow", "nowindow", {"one"}, ""},
                    THandOverCase{"WindowThatDoesNotAnswer", "hang", {}, ""}),
    [](const testing::TestParamInfo<THandOverCase>& info) { return std::string(info.param.Name); });
} // namespace
