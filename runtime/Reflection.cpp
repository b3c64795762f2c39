#include "Reflection.h"

namespace {
// The child a notification comes from, or null for one that names no child window.
HWND NotifyingChild(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NOTIFY:
        return lParam != 0 ? reinterpret_cast<const NMHDR*>(lParam)->hwndFrom : nullptr;
    case WM_DRAWITEM:
        // Zero names a menu, which has no window.
        return wParam != 0 && lParam != 0 ? reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->hwndItem : nullptr;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        return reinterpret_cast<HWND>(lParam);
    default:
        return nullptr;
    }
}
} // namespace

bool ReflectToChild(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    const HWND child = NotifyingChild(message, wParam, lParam);
    // Another thread's window would get the message through a cross-thread send; ours only.
    if (child == nullptr || GetWindowThreadProcessId(child, nullptr) != GetCurrentThreadId())
        return false;
    result = SendMessageA(child, ReflectedMessage(message), wParam, lParam);
    return result != 0;
}
