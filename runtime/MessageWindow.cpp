/*
 * Registers one window class per name, reusing it when it already exists, and creates a
 * message-only window that receives the object as creation data. WindowProc binds the object to
 * the window through GWLP_USERDATA on WM_NCCREATE and forwards later messages to the handler. The
 * binding is removed on WM_NCDESTROY or in the destructor, so a window that outlives its object
 * never reaches it.
 */
#include "MessageWindow.h"

#include "Boundary.h"
#include "Exceptions.h"

namespace {
constexpr const char* MessageWindowClass = "TVokaroMessageWindow";

TMessageWindow* BoundObject(HWND window)
{
    return reinterpret_cast<TMessageWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

void Bind(HWND window, TMessageWindow* object)
{
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(object));
}
} // namespace

TMessageWindow::TMessageWindow(THandler handler) : TMessageWindow(MessageWindowClass, std::move(handler)) {}

TMessageWindow::TMessageWindow(const char* className, THandler handler) : FHandler(std::move(handler))
{
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSEXA description = {};
    description.cbSize = sizeof(description);
    // An existing class of this name is accepted only if it runs this window procedure; a class
    // registered by other code raises an error.
    if (!GetClassInfoExA(instance, className, &description)) {
        description.lpfnWndProc = WindowProc;
        description.hInstance = instance;
        description.lpszClassName = className;
        // ERROR_CLASS_ALREADY_EXISTS covers the class being registered between the lookup and this
        // call.
        if (RegisterClassExA(&description) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
            throw EOSError(GetLastError(), "Cannot register the message window class");
    } else if (description.lpfnWndProc != WindowProc) {
        throw EOSError(ERROR_CLASS_ALREADY_EXISTS, "The message window class belongs to another window");
    }
    // The handle is not taken from the return value. WindowProc stores it in FWindow during
    // WM_NCCREATE, so a failed creation leaves FWindow invalid.
    CreateWindowExA(0, className, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, this);
    if (!FWindow.IsValid())
        throw EOSError(GetLastError(), "Cannot create a message window");
}

TMessageWindow::~TMessageWindow()
{
    // No message reaches the handler once the object is on its way out.
    if (FWindow.IsValid())
        Bind(FWindow.Get(), nullptr);
}

LRESULT CALLBACK TMessageWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Messages sent before WM_NCCREATE find no object and go to DefWindowProcA.
    if (message == WM_NCCREATE) {
        auto* object = static_cast<TMessageWindow*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        object->FWindow.Reset(window);
        Bind(window, object);
    }
    TMessageWindow* object = BoundObject(window);
    if (object == nullptr)
        return DefWindowProcA(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // Destroyed from outside (the thread ends): the object must not destroy it again.
        Bind(window, nullptr);
        object->FWindow.Release();
        return DefWindowProcA(window, message, wParam, lParam);
    }
    // The handler may free the object: nothing of it is touched after the call.
    const bool handled = AtBoundary(false, [&] { return object->FHandler && object->FHandler(message, wParam, lParam); });
    return handled ? 0 : DefWindowProcA(window, message, wParam, lParam);
}
