// Finds a top-level window from outside its program and drives it, as the demo run needs:
//   WindowProbe wait CLASS SECONDS   waits until a visible window of the class exists and its
//                                    program is idle; prints its caption, place and client size
//   WindowProbe capture CLASS FILE   saves what the screen shows of the window as a BMP file
//   WindowProbe post CLASS ID        posts WM_COMMAND with the command id ID to the window
// Exit codes: 0 done, 1 no such window (in time), 2 wrong arguments, 3 the capture failed.

#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ScreenCapture.h"

namespace {
enum TExitCode { ecDone = 0, ecNoWindow = 1, ecUsage = 2, ecCaptureFailed = 3 };

// How long the window's program may take to answer before it counts as busy.
const UINT AnswerTimeoutMs = 5000;

HWND FindVisibleWindow(const char* className)
{
    const HWND window = FindWindowA(className, nullptr);
    return window != nullptr && IsWindowVisible(window) ? window : nullptr;
}

// True once the window's thread has answered a message: its program is in its message loop.
bool AnswersMessages(HWND window)
{
    DWORD_PTR result = 0;
    return SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, AnswerTimeoutMs, &result) != 0;
}

bool ParseNumber(const char* text, unsigned long limit, unsigned long& value)
{
    char* end = nullptr;
    errno = 0;
    value = std::strtoul(text, &end, 10);
    return *text >= '0' && *text <= '9' && *end == '\0' && errno == 0 && value <= limit;
}

int Wait(const char* className, const char* secondsText)
{
    unsigned long seconds = 0;
    if (!ParseNumber(secondsText, 3600, seconds))
        return ecUsage;
    const DWORD start = GetTickCount();
    HWND window = nullptr;
    while ((window = FindVisibleWindow(className)) == nullptr || !AnswersMessages(window)) {
        if (GetTickCount() - start >= seconds * 1000)
            return ecNoWindow;
        Sleep(100);
    }
    char caption[256] = "";
    GetWindowTextA(window, caption, sizeof(caption));
    RECT frame = {};
    RECT client = {};
    GetWindowRect(window, &frame);
    GetClientRect(window, &client);
    std::printf("window \"%s\" at %ld,%ld, size %ld x %ld, client area %ld x %ld\n", caption, frame.left,
                frame.top, frame.right - frame.left, frame.bottom - frame.top, client.right, client.bottom);
    return ecDone;
}

int Capture(const char* className, const std::string& fileName)
{
    const HWND window = FindVisibleWindow(className);
    if (window == nullptr)
        return ecNoWindow;
    // Let the program paint what is pending before the screen is read.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    AnswersMessages(window);
    Sleep(300);
    RECT frame = {};
    GetWindowRect(window, &frame);
    return SaveScreenArea(frame, fileName) ? ecDone : ecCaptureFailed;
}

int Post(const char* className, const char* idText)
{
    unsigned long id = 0;
    if (!ParseNumber(idText, 0xFFFF, id))
        return ecUsage;
    const HWND window = FindWindowA(className, nullptr);
    if (window == nullptr)
        return ecNoWindow;
    return PostMessageA(window, WM_COMMAND, MAKEWPARAM(id, 0), 0) ? ecDone : ecNoWindow;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: WindowProbe wait|capture|post CLASS SECONDS|FILE|ID\n");
        return ecUsage;
    }
    const std::string command = argv[1];
    if (command == "wait")
        return Wait(argv[2], argv[3]);
    if (command == "capture")
        return Capture(argv[2], argv[3]);
    if (command == "post")
        return Post(argv[2], argv[3]);
    std::fprintf(stderr, "unknown command: %s\n", argv[1]);
    return ecUsage;
}
