/*
 * Wraps one hidden pop-up window whose procedure forwards messages to a callback bound at
 * construction. The object's pointer travels in the creation parameters and is stored in the
 * window's user data. The static entry point reads that pointer for every message.
 */
#include "EngineWindow.h"

#include "Exceptions.h"

namespace {

constexpr char WindowClassName[] = "TupUpgradeEngineWindow";

void RegisterWindowClass(WNDPROC proc)
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = proc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = WindowClassName;
    // A second registration fails harmlessly: the class stays as the first one left it.
    RegisterClassA(&windowClass);
}

} // namespace

TEngineWindow::TEngineWindow(TWindowProc proc) : FProc(std::move(proc))
{
    RegisterWindowClass(WindowProcEntry);
    // Not message-only: the end-of-session query reaches top-level windows only.
    FWindow = CreateWindowExA(0, WindowClassName, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                              GetModuleHandleA(nullptr), this);
    if (FWindow == nullptr)
        throw EOSError(GetLastError(), "Cannot create the upgrade engine's window");
}

TEngineWindow::~TEngineWindow()
{
    // The pointer is cleared first, so messages sent during DestroyWindow go to the default
    // procedure and not to a callback on an object being destroyed.
    SetWindowLongPtrA(FWindow, GWLP_USERDATA, 0);
    DestroyWindow(FWindow);
}

bool TEngineWindow::StartTimer(UINT_PTR id, UINT periodMs)
{
    return SetTimer(FWindow, id, periodMs, nullptr) != 0;
}

void TEngineWindow::StopTimer(UINT_PTR id)
{
    KillTimer(FWindow, id);
}

void TEngineWindow::Post(UINT message, WPARAM wParam)
{
    PostMessageA(FWindow, message, wParam, 0);
}

LRESULT CALLBACK TEngineWindow::WindowProcEntry(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<TEngineWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    LRESULT result = 0;
    // WM_NCCREATE always goes to the default procedure, whose answer lets creation go on. Messages
    // arriving before it find no pointer and take that path too.
    if (self != nullptr && message != WM_NCCREATE && self->FProc(message, wParam, lParam, result))
        return result;
    return DefWindowProcA(window, message, wParam, lParam);
}
