// Loaded into a running client by a message hook on its user-interface thread. At the first
// hooked message it puts itself in front of the main window's procedure, stays loaded for the
// rest of the process, writes "watching", and from then on writes every re-show request and
// WM_COPYDATA record the window receives, unchanged, to the file named like this library with
// ".log" added. A window procedure sees a WM_COPYDATA record sent from another process as
// the receiver does; Wine hands a hook only an empty copy of it.

#include <windows.h>

#include <cstring>
#include <string>

#include "CopyDataRecord.h"

namespace {
WNDPROC ClientProc = nullptr;

LRESULT CALLBACK SpyWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    static const UINT reShowMessage = RegisterWindowMessageA("ProgramReShowWindow");
    if (message == reShowMessage)
        AppendLogLine(SpyLogFileName(), "reshow");
    else if (message == WM_COPYDATA && lParam != 0)
        AppendLogLine(SpyLogFileName(), CopyDataRecordLine(*reinterpret_cast<const COPYDATASTRUCT*>(lParam), wParam));
    return CallWindowProcA(ClientProc, window, message, wParam, lParam);
}

void Watch(HWND window)
{
    char className[64] = {};
    GetClassNameA(window, className, sizeof(className) - 1);
    if (std::strcmp(className, "TfmLirraClient") != 0)
        return;
    // The window procedure points into this library from now on: it must outlive the hook.
    PinSpy();
    ClientProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SpyWindowProc)));
    AppendLogLine(SpyLogFileName(), "watching");
}
} // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK SpyCallWndProc(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HC_ACTION && ClientProc == nullptr)
        Watch(reinterpret_cast<const CWPSTRUCT*>(lParam)->hwnd);
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
