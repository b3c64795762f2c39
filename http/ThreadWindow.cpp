#include "ThreadWindow.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

#include "MessageWindow.h"

namespace {

const char ThreadWindowClass[] = "TupThreadWindow";

// Guards the users and the window.
std::mutex ThreadWindowLock;
std::vector<TThreadWindowCall*> ThreadWindowUsers;
std::unique_ptr<TMessageWindow> ThreadWindow;

bool IsThreadWindowUser(WPARAM parameter)
{
    const std::lock_guard<std::mutex> guard(ThreadWindowLock);
    return std::any_of(ThreadWindowUsers.begin(), ThreadWindowUsers.end(), [parameter](TThreadWindowCall* user) {
        return reinterpret_cast<WPARAM>(user) == parameter;
    });
}

// Runs on the window's thread, inside the message window's boundary: what a call raises goes
// to the error report, never to the worker waiting for it.
bool HandleThreadWindowMessage(UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case ThreadWindowDestroyMessage: {
        // Freeing the window object destroys the window; nothing of it is touched afterwards.
        const std::lock_guard<std::mutex> guard(ThreadWindowLock);
        if (ThreadWindowUsers.empty())
            ThreadWindow.reset();
        return true;
    }
    case ThreadWindowExecuteMessage:
        // A registered user stays alive while its worker waits for the call to run.
        if (IsThreadWindowUser(wParam))
            reinterpret_cast<TThreadWindowCall*>(wParam)->RunOnWindowThread();
        return true;
    default:
        return false;
    }
}

} // namespace

void RegisterThreadWindowUser(TThreadWindowCall& call)
{
    const std::lock_guard<std::mutex> guard(ThreadWindowLock);
    // A window whose destruction is still queued is kept: the queued message then finds users.
    if (ThreadWindow == nullptr)
        ThreadWindow = std::make_unique<TMessageWindow>(ThreadWindowClass, HandleThreadWindowMessage);
    ThreadWindowUsers.push_back(&call);
}

void UnregisterThreadWindowUser(TThreadWindowCall& call)
{
    const std::lock_guard<std::mutex> guard(ThreadWindowLock);
    ThreadWindowUsers.erase(std::remove(ThreadWindowUsers.begin(), ThreadWindowUsers.end(), &call),
                            ThreadWindowUsers.end());
    if (ThreadWindowUsers.empty() && ThreadWindow != nullptr)
        PostMessageA(ThreadWindow->Handle(), ThreadWindowDestroyMessage, 0, 0);
}

HWND ThreadWindowHandle()
{
    const std::lock_guard<std::mutex> guard(ThreadWindowLock);
    return ThreadWindow != nullptr ? ThreadWindow->Handle() : nullptr;
}

void SendThreadWindowCall(TThreadWindowCall& call)
{
    SendMessageA(ThreadWindowHandle(), ThreadWindowExecuteMessage, reinterpret_cast<WPARAM>(&call), 0);
}
