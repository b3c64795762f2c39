// Stands in for a running client: holds the instance mutex, owns a window of the class given
// and appends every re-show request and WM_COPYDATA record it receives to a log file.
//
//   WindowRecorder LOG MODE CLASS
//   MODE: foreign  - handle messages; the window's instance handle is user32's
//         hang     - create the window, then never handle a message
//         nowindow - hold the mutex only

#include <windows.h>

#include <string>

#include "CopyDataRecord.h"

namespace {
const char* LogFileName = "";
UINT ReShowMessage = 0;

void AppendLine(const std::string& line)
{
    AppendLogLine(LogFileName, line);
}

LRESULT CALLBACK RecorderProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == ReShowMessage) {
        AppendLine("reshow");
        return 0;
    }
    if (message == WM_COPYDATA) {
        AppendLine(CopyDataRecordLine(*reinterpret_cast<const COPYDATASTRUCT*>(lParam), wParam));
        return TRUE;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    LogFileName = argv[1];
    const std::string mode = argv[2];
    ReShowMessage = RegisterWindowMessageA("ProgramReShowWindow");
    const HANDLE mutex = CreateMutexA(nullptr, FALSE, "LirraClient");
    if (mutex == nullptr)
        return 3;
    if (mode == "nowindow") {
        AppendLine("ready");
        Sleep(INFINITE);
    }
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = RecorderProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = argv[3];
    if (!RegisterClassA(&windowClass))
        return 4;
    const HWND window = CreateWindowExA(0, argv[3], "recorder", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200,
                                        100, nullptr, nullptr, windowClass.hInstance, nullptr);
    if (window == nullptr)
        return 5;
    if (mode == "foreign")
        SetWindowLongPtrA(window, GWLP_HINSTANCE, reinterpret_cast<LONG_PTR>(GetModuleHandleA("user32.dll")));
    AppendLine("ready");
    if (mode == "hang")
        Sleep(INFINITE);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}
