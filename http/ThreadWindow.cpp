#include "ThreadWindow.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

const char ThreadWindowClass[] = "TupThreadWindow";

// Guards the users and the window handle.
std::mutex ThreadWindowLock;
std::vector<TThreadWindowCall*> ThreadWindowUsers;
HWND ThreadWindow = nullptr;

bool IsThreadWindowUser(WPARAM parameter)
{
    const std::lock_guard<std::mutex> guard(ThreadWindowLock);
    return std::any_of(ThreadWindowUsers.begin(), ThreadWindowUsers.end(), [parameter](TThreadWindowCall* user) {
        return reinterpret_cast<WPARAM>(user) == parameter;
    });
}

LRESULT CALLBACK ThreadWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case ThreadWindowDestroyMessage: {
        const std::lock_guard<std::mutex> guard(ThreadWindowLock);
        if (ThreadWindowUsers.empty() && ThreadWindow != nullptr) {
            DestroyWindow(ThreadWindow);
            ThreadWindow = nullptr;
        }
        return 0;
    }
    case ThreadWindowExecuteMessage:
        // A registered user stays alive while its worker waits for the call to run.
        if (!IsThreadWindowUser(wParam))
            return 0;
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

void RegisterThreadWindowUser(TThreadWindowCall& call)
{
    const std::lock_guard<std::mutex> guard(ThreadWindowLock);
    // A window whose destruction is still queued is kept: the queued message then finds users.
    if (ThreadWindowUsers.empty() && ThreadWindow == nullptr) {
        RegisterThreadWindowClass();
        ThreadWindow = CreateWindowExA(0, ThreadWindowClass, "", 0, 0, 0, 0, 0, nullptr, nullptr,
                                       GetModuleHandleA(nullptr), nullptr);
    }
    ThreadWindowUsers.push_back(&call);
}

void UnregisterThreadWindowUser(TThreadWindowCall& call)
{
    const std::lock_guard<std::mutex> guard(ThreadWindowLock);
    ThreadWindowUsers.erase(std::remove(ThreadWindowUsers.begin(), ThreadWindowUsers.end(), &call),
                            ThreadWindowUsers.end());
    if (ThreadWindowUsers.empty() && ThreadWindow != nullptr)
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
