// The search for the running instance's window: class name in any letter case, module path
// exactly as this process names it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "UltraGlobalResource.h"

namespace {
// A window class registered only for this test, so that the probe window is the only window with
// this name.
const char* const ProbeClassName = "FindInstanceProbe";

// This test program's own module path, the value that the path match is compared against.
std::string OwnPath()
{
    char path[MAX_PATH + 1] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return path;
}

std::string Upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

// Each case sets the globals that FindInstanceWindowProc reads. A match returns FALSE to stop
// enumeration and stores the window in FoundWindow; otherwise it returns TRUE and FoundWindow
// stays null.
TEST(FindInstanceWindowTest, MatchesClassIgnoringCaseAndPathExactly)
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = ProbeClassName;
    ASSERT_TRUE(RegisterClassA(&windowClass));
    const HWND window = CreateWindowExA(0, ProbeClassName, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                        windowClass.hInstance, nullptr);
    ASSERT_NE(window, nullptr);

    const struct {
        std::string ClassName;
        std::string ModulePath;
        bool Found;
    } cases[] = {
        {ProbeClassName, OwnPath(), true},
        {Upper(ProbeClassName), OwnPath(), true},
        {"FindInstanceProbeX", OwnPath(), false},
        {ProbeClassName, Upper(OwnPath()), false},
        {ProbeClassName, OwnPath() + " ", false},
    };
    // The path must contain letters, or the case with the upper-cased path would not test an exact
    // match.
    ASSERT_NE(Upper(OwnPath()), OwnPath());
    for (const auto& test : cases) {
        SCOPED_TRACE(test.ClassName + " " + test.ModulePath);
        TargetClassName = test.ClassName;
        OwnModuleFileName = test.ModulePath;
        // Reset before each call, so a match from an earlier case cannot carry over.
        FoundWindow = nullptr;
        EXPECT_EQ(FindInstanceWindowProc(window, 0), test.Found ? FALSE : TRUE);
        EXPECT_EQ(FoundWindow, test.Found ? window : nullptr);
    }
    DestroyWindow(window);
    UnregisterClassA(ProbeClassName, windowClass.hInstance);
}
} // namespace
