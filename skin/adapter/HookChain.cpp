/*
 * Implements the hook chain. Clients attach through the process-wide THookList, which makes one
 * TControlHook per window. The hook offers each message to its clients until one takes it, and
 * otherwise to the window's previous procedure. A hook leaves service when its last client is
 * removed or its window gets WM_DESTROY: Unhook removes the subclass, and Release moves the hook
 * from FHooks to FRetired. FCalls counts the hook's procedure frames on the stack, and Free
 * deletes a retired hook only when FCalls is zero, so no procedure returns into a freed hook.
 */
#include "HookChain.h"

#include <commctrl.h>

#include <algorithm>

#include "Boundary.h"
#include "Control.h"
#include "Exceptions.h"

namespace {
const char* const HookListClass = "THookListWindow";
}

TskHook::TskHook(TControl* control, TMessageProc onMessage, TDetachProc onDetach)
    : TComponent(nullptr), FWindow(control->Handle()), FControl(control), FOnMessage(std::move(onMessage)),
      FOnDetach(std::move(onDetach))
{
    // Attach throws from inside the constructor, so a TskHook on a dead window is never made.
    Attach();
}

TskHook::TskHook(HWND window, TMessageProc onMessage, TDetachProc onDetach)
    : TComponent(nullptr), FWindow(window), FControl(nullptr), FOnMessage(std::move(onMessage)),
      FOnDetach(std::move(onDetach))
{
    Attach();
}

TskHook::~TskHook()
{
    // FControlHook is cleared when the hook detaches its clients, so a client whose window is gone
    // does not touch that hook.
    if (FControlHook != nullptr)
        FControlHook->RemoveClient(this);
}

void TskHook::Attach()
{
    // IsWindow rejects a handle whose window has already been destroyed.
    if (FWindow == nullptr || !IsWindow(FWindow))
        throw EOSError(ERROR_INVALID_WINDOW_HANDLE, "Cannot hook a window that does not exist");
    // Adding at the back makes this client the first one offered messages, because Offer walks the
    // list in reverse.
    HookList().HookOf(FWindow)->AddClient(this);
}

TControlHook::TControlHook(HWND window) : TComponent(nullptr), FWindow(window)
{
    // this is used both as the subclass id and as the reference data: HookProc gets the hook back
    // from data, and RemoveWindowSubclass needs the same id.
    if (!SetWindowSubclass(window, HookProc, reinterpret_cast<UINT_PTR>(this), reinterpret_cast<DWORD_PTR>(this)))
        throw EOSError(GetLastError(), "Cannot subclass the window");
    // FHooked is set only after success, so the destructor removes only a subclass that was
    // installed.
    FHooked = true;
}

TControlHook::~TControlHook()
{
    if (FHooked)
        RemoveWindowSubclass(FWindow, HookProc, reinterpret_cast<UINT_PTR>(this));
    // Clients still listed are told the hook is gone, so their destructors skip RemoveClient.
    for (TskHook* client : FClients)
        client->FControlHook = nullptr;
}

LRESULT CALLBACK TControlHook::HookProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                        DWORD_PTR data)
{
    auto* hook = reinterpret_cast<TControlHook*>(data);
    // WM_DESTROY is not counted in FCalls, and Destroying unhooks before the previous procedure
    // sees it.
    if (message == WM_DESTROY)
        return hook->Destroying(wParam, lParam);
    if (message == WM_QUIT)
        return DefSubclassProc(window, message, wParam, lParam);
    // The count brackets Offer. When the last frame returns after the hook was unhooked inside it,
    // the retire that Release put off happens here.
    ++hook->FCalls;
    const LRESULT result = hook->Offer(message, wParam, lParam);
    if (--hook->FCalls == 0 && !hook->FHooked)
        HookList().Retire(hook);
    return result;
}

LRESULT TControlHook::Offer(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A client may leave while another handles the message: walk a copy, skip those gone.
    const std::vector<TskHook*> clients = FClients;
    // Newest client first. For example, with A added before B, B sees the message first and A sees
    // it only if B declines.
    for (auto client = clients.rbegin(); client != clients.rend(); ++client) {
        // A client removed by an earlier one during this walk is skipped.
        if (std::find(FClients.begin(), FClients.end(), *client) == FClients.end())
            continue;
        try {
            LRESULT result = 0;
            // The client may be freed while it handles the message (its window destroyed
            // from inside it): call a copy of its procedure.
            const TskHook::TMessageProc onMessage = (*client)->FOnMessage;
            // The first client that returns true ends the walk, and the previous procedure is not
            // called.
            if (onMessage(**client, message, wParam, lParam, result))
                return result;
        } catch (...) {
            // An exception from one client is reported, and the next client is still offered the
            // message.
            ReportCurrentError();
        }
    }
    return DefSubclassProc(FWindow, message, wParam, lParam);
}

LRESULT TControlHook::Destroying(WPARAM wParam, LPARAM lParam)
{
    const HWND window = FWindow;
    // The subclass is removed before clients are told, so no message reaches them through this
    // hook while they detach.
    Unhook();
    // Taking the list empties it, so a RemoveClient called from a detach procedure finds nothing
    // to remove and its Unhook returns at once.
    const std::vector<TskHook*> clients = std::move(FClients);
    FClients.clear();
    for (TskHook* client : clients) {
        // This is cleared before the call, so a client freed by its detach procedure skips
        // RemoveClient.
        client->FControlHook = nullptr;
        try {
            // The client is commonly freed by its own detach procedure: call a copy.
            const TskHook::TDetachProc onDetach = client->FOnDetach;
            onDetach(*client);
        } catch (...) {
            ReportCurrentError();
        }
    }
    // The window's previous procedure still receives WM_DESTROY.
    return DefSubclassProc(window, WM_DESTROY, wParam, lParam);
}

void TControlHook::AddClient(TskHook* client)
{
    FClients.push_back(client);
    client->FControlHook = this;
}

void TControlHook::RemoveClient(TskHook* client)
{
    FClients.erase(std::remove(FClients.begin(), FClients.end(), client), FClients.end());
    client->FControlHook = nullptr;
    // Once the last client is gone, the window is given its previous procedure back.
    if (FClients.empty())
        Unhook();
}

void TControlHook::Unhook()
{
    // Later calls do nothing, so Release runs once per hook.
    if (!FHooked)
        return;
    RemoveWindowSubclass(FWindow, HookProc, reinterpret_cast<UINT_PTR>(this));
    FHooked = false;
    HookList().Release(this);
}

THookList::THookList()
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = HookListClass;
    RegisterClassA(&windowClass);
    // A message-only window (HWND_MESSAGE); its procedure acts on WM_FREEHOOK alone, and
    // GWLP_USERDATA carries the list to it.
    FWindow = CreateWindowExA(0, HookListClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleA(nullptr),
                              nullptr);
    SetWindowLongPtrA(FWindow, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

THookList::~THookList()
{
    // Retired hooks are freed first; hooks still serving windows are then deleted, and their
    // destructors remove their subclasses.
    FRetired.clear();
    for (auto& hook : FHooks)
        delete hook.second;
    if (FWindow != nullptr)
        DestroyWindow(FWindow);
}

TControlHook* THookList::HookOf(HWND window)
{
    // One hook per window: later TskHooks on the same window join the existing hook.
    auto found = FHooks.find(window);
    if (found != FHooks.end())
        return found->second;
    auto* hook = new TControlHook(window);
    FHooks[window] = hook;
    return hook;
}

void THookList::Release(TControlHook* hook)
{
    // The hook is dropped from FHooks at once, so a new client on the same window gets a fresh
    // hook while this one waits to be freed.
    FHooks.erase(hook->Window());
    FRetired.emplace_back(hook);
    // A busy hook is retired instead by HookProc, when its last message returns.
    if (hook->FCalls == 0)
        Retire(hook);
}

void THookList::Retire(TControlHook* hook)
{
    // When there is no window or posting fails, the hook is freed at once.
    if (FWindow == nullptr || !PostMessageA(FWindow, WM_FREEHOOK, 0, reinterpret_cast<LPARAM>(hook)))
        Free(hook);
}

void THookList::Free(TControlHook* hook)
{
    // A hook whose procedure is still on the stack (a modal loop inside one of its messages) is
    // retired again when that message returns.
    if (hook->FCalls != 0)
        return;
    // If the hook is not found it was already freed, so a second post does nothing.
    auto retired = std::find_if(FRetired.begin(), FRetired.end(),
                                [hook](const std::unique_ptr<TControlHook>& item) { return item.get() == hook; });
    if (retired != FRetired.end())
        FRetired.erase(retired);
}

LRESULT CALLBACK THookList::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_FREEHOOK) {
        auto* list = reinterpret_cast<THookList*>(GetWindowLongPtrA(window, GWLP_USERDATA));
        if (list != nullptr)
            list->Free(reinterpret_cast<TControlHook*>(lParam));
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

THookList& HookList()
{
    static THookList list;
    return list;
}

TskHook* TskHookCollection::HookControl(TControl* control, const TskHook::TMessageProc& onMessage,
                                        const TskHook::TDetachProc& onDetach)
{
    // A hook is reused only if it is on the control's current handle and still attached, so a
    // recreated window gets a new hook.
    for (auto& hook : FHooks)
        if (hook->Control() == control && hook->Window() == control->Handle() && hook->Attached())
            return hook.get();
    FHooks.push_back(std::make_unique<TskHook>(control, onMessage, onDetach));
    return FHooks.back().get();
}

void TskHookCollection::Remove(TskHook* hook)
{
    // Destroys the TskHook; its destructor calls RemoveClient if the hook is still attached.
    FHooks.erase(std::remove_if(FHooks.begin(), FHooks.end(),
                                [hook](const std::unique_ptr<TskHook>& item) { return item.get() == hook; }),
                 FHooks.end());
}
