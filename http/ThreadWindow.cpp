#include "ThreadWindow.h"

#include <mutex>

namespace {

const char ThreadWindowClass[] = "TupThreadWindow";

// Guards the user count and the window handle.
std::mutex ThreadWindowLock;
int ThreadWindowUsers = 0;
HWND ThreadWindow = nullptr;

LRESULT CALLBACK ThreadWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case ThreadWindowDestroyMessage: {
        const std::lock_guard<std::mutex> guard(ThreadWindowLock);
        if (ThreadWindowUsers == 0 && ThreadWindow != nullptr) {
            DestroyWindow(ThreadWindow);
            ThreadWindow = nullptr;
        }
        return 0;
    }
    case ThreadWindowExecuteMessage:
        // Nothing a call raises may cross the window procedure; the worker never sees it.
        try {
            reinterpret_cast<TThreadWindowCall*>(wParam)->RunOnWindowThread();
        } catch (...) {
        }
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

void RegisterThreadWindowClass()
{
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA found = {};
    const bool registered = GetClassInfoA(instance, ThreadWindowClass, &found) != FALSE;
    if (registered && found.lpfnWndProc == ThreadWindowProc)
        return;
    if (registered)
        UnregisterClassA(ThreadWindowClass, instance);
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = ThreadWindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = ThreadWindowClass;
    RegisterClassA(&windowClass);
}

} // namespace

void RegisterThreadWindowUser()
{
    const std::lock_guard<std::mutex> guard(ThreadWindowLock);
    // A window whose destruction is still queued is kept: the queued message then finds users.
    if (ThreadWindowUsers == 0 && ThreadWindow == nullptr) {
        RegisterThreadWindowClass();
        ThreadWindow = CreateWindowExA(0, ThreadWindowClass, "", 0, 0, 0, 0, 0, nullptr, nullptr,
                                       GetModuleHandleA(nullptr), nullptr);
    }
    ++ThreadWindowUsers;
}

void UnregisterThreadWindowUser()
{
    const std::lock_guard<std::mutex> guard(ThreadWindowLock);
    if (--ThreadWindowUsers == 0 && ThreadWindow != nullptr)
        PostMessageA(ThreadWindow, ThreadWindowDestroyMessage, 0, 0);
}

HWND ThreadWindowHandle()
{
    const std::lock_guard<std::mutex> guard(ThreadWindowLock);
    return ThreadWindow;
}

void SendThreadWindowCall(TThreadWindowCall& call)
{
    SendMessageA(ThreadWindowHandle(), ThreadWindowExecuteMessage, reinterpret_cast<WPARAM>(&call), 0);
}
