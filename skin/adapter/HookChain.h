#pragma once
// The hook chain. One TControlHook per hooked window replaces its window procedure through the
// platform's subclassing calls and offers each message to its clients (TskHook), newest first.
// When the window is destroyed, the hook puts the previous procedure back before the window
// sees WM_DESTROY, tells its clients, and is freed later through a message to the hook list's
// hidden window, once its own procedure is no longer on the stack.

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "Component.h"

class TControl;
class TControlHook;

// Posted to the hook list's window with a TControlHook that no longer serves a window.
constexpr UINT WM_FREEHOOK = 0xB0DF;

// One client of a window's hook.
class TskHook : public TComponent {
    VOKARO_CLASS_NAME(TskHook)
public:
    // Answers whether it took the message; result is then the window's answer.
    using TMessageProc = std::function<bool(TskHook& hook, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)>;
    // The window is being destroyed; the hook serves it no more.
    using TDetachProc = std::function<void(TskHook& hook)>;

    // A hook on a control's window.
    TskHook(TControl* control, TMessageProc onMessage, TDetachProc onDetach);
    // A hook on a bare window.
    TskHook(HWND window, TMessageProc onMessage, TDetachProc onDetach);
    ~TskHook() override;

    HWND Window() const { return FWindow; }
    TControl* Control() const { return FControl; }
    bool Attached() const { return FControlHook != nullptr; }

private:
    friend class TControlHook;
    void Attach();

    HWND FWindow;
    TControl* FControl;
    TMessageProc FOnMessage;
    TDetachProc FOnDetach;
    TControlHook* FControlHook = nullptr;
};

class TControlHook : public TComponent {
    VOKARO_CLASS_NAME(TControlHook)
public:
    explicit TControlHook(HWND window);
    ~TControlHook() override;

    HWND Window() const { return FWindow; }
    int ClientCount() const { return static_cast<int>(FClients.size()); }

private:
    friend class TskHook;
    friend class THookList;
    static LRESULT CALLBACK HookProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                     UINT_PTR id, DWORD_PTR data);
    LRESULT Offer(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Destroying(WPARAM wParam, LPARAM lParam);
    void AddClient(TskHook* client);
    void RemoveClient(TskHook* client);
    // Gives the window its previous procedure back and hands this hook to the list to free.
    void Unhook();

    HWND FWindow;
    bool FHooked = false;
    // Messages of this hook now running; it is freed only when none is.
    int FCalls = 0;
    std::vector<TskHook*> FClients;
};

// The process's hooks, one per hooked window, and the hidden window that frees retired ones.
class THookList {
public:
    THookList();
    ~THookList();
    THookList(const THookList&) = delete;
    THookList& operator=(const THookList&) = delete;

    // The hook of a window, made on first use.
    TControlHook* HookOf(HWND window);
    // Hooks serving a window now.
    int Count() const { return static_cast<int>(FHooks.size()); }
    // Hooks retired but not yet freed.
    int RetiredCount() const { return static_cast<int>(FRetired.size()); }
    HWND Window() const { return FWindow; }

private:
    friend class TControlHook;
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // The hook serves its window no more: it is freed once none of its messages is running.
    void Release(TControlHook* hook);
    // Posts the hook's free to the hidden window.
    void Retire(TControlHook* hook);
    void Free(TControlHook* hook);

    HWND FWindow = nullptr;
    std::map<HWND, TControlHook*> FHooks;
    std::vector<std::unique_ptr<TControlHook>> FRetired;
};

// The process-wide hook list, created on first use.
THookList& HookList();

// The hooks of one client (a skin manager): one per window, freed with the collection.
class TskHookCollection {
public:
    TskHookCollection() = default;
    TskHookCollection(const TskHookCollection&) = delete;
    TskHookCollection& operator=(const TskHookCollection&) = delete;

    // The collection's hook of the control, made when it has none.
    TskHook* HookControl(TControl* control, const TskHook::TMessageProc& onMessage,
                         const TskHook::TDetachProc& onDetach);
    // Frees the hook of a window whose hook went away with it.
    void Remove(TskHook* hook);
    int Count() const { return static_cast<int>(FHooks.size()); }
    void Clear() { FHooks.clear(); }

private:
    std::vector<std::unique_ptr<TskHook>> FHooks;
};
