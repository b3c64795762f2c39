/*
 * Keeps one subclass object per hooked control and routes each hooked message through it. Hook
 * installs the hook, then sends WM_NULL while FHookClass is set, so RouteMessage creates the
 * object of that class. ForgetControl detaches and frees the object when its hook is detached,
 * holding it back while a dispatch is running. A timer polls the cursor to set each object's hot
 * state, and it runs only while objects live.
 */
#include "SkinManager.h"

#include <commctrl.h>

#include <algorithm>

#include "Control.h"
#include "SkinAdapter.h"
#include "SkinData.h"
#include "Timer.h"

TskSkinManager::TskSkinManager(TskSkinAdapter* adapter)
    : TComponent(adapter), FAdapter(*adapter), FTimer(new TTimer(this))
{
    FTimer->SetEnabled(false);
    FTimer->SetInterval(HoverInterval);
    FTimer->OnTimer = [this](TComponent*) { TrackHover(); };
}

TskSkinManager::~TskSkinManager()
{
    // Unhook first: no message reaches a subclass object while they are freed.
    FHooks.Clear();
    FLive.clear();
    FForgotten.clear();
}

void TskSkinManager::Hook(TControl* control, const TskSubclassClass& subclassClass)
{
    FHooks.HookControl(
        control,
        [this](TskHook& hook, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
            return RouteMessage(hook, message, wParam, lParam, result);
        },
        [this](TskHook& hook) { ForgetControl(hook); });
    FHookClass = &subclassClass;
    // RouteMessage lets WM_NULL through even with skinning off, so the object is created during
    // this call; clearing FHookClass afterwards means no object is created outside a Hook call.
    SendMessageA(control->Handle(), WM_NULL, 0, 0);
    FHookClass = nullptr;
}

bool TskSkinManager::RouteMessage(TskHook& hook, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    const HWND window = hook.Window();
    TskSubclass* subclass = SubclassOf(window);
    // With no active skin, every message but WM_NULL gives the object a Reposition call and then
    // goes straight to the control's procedure.
    if (ActiveSkin() == nullptr && message != WM_NULL) {
        if (subclass != nullptr)
            subclass->Reposition();
        result = DefSubclassProc(window, message, wParam, lParam);
        return true;
    }
    if (subclass == nullptr) {
        if (FHookClass == nullptr) {
            result = DefSubclassProc(window, message, wParam, lParam);
            return true;
        }
        FLive.push_back(FHookClass->Create(*this));
        subclass = FLive.back().get();
        if (hook.Control() != nullptr)
            subclass->AttachControl(hook.Control());
        else
            subclass->AttachWindow(window);
        ScheduleHover();
    }
    // FDispatching counts nested dispatches, because a message sent from inside Dispatch comes
    // back here and ForgetControl may run in the meantime.
    subclass->Handled = false;
    ++FDispatching;
    subclass->Dispatch(message, wParam, lParam, result);
    --FDispatching;
    // A detached object's message counts as handled and is not passed on.
    const bool handled = subclass->Handled || subclass->Detached();
    // Only the outermost return frees the forgotten objects, so no Dispatch that is still running
    // has its object freed under it.
    if (FDispatching == 0)
        FForgotten.clear();
    if (!handled)
        result = DefSubclassProc(window, message, wParam, lParam);
    return true;
}

void TskSkinManager::ForgetControl(TskHook& hook)
{
    // These are read before the hook is removed, so the steps after Remove do not use the hook.
    const HWND window = hook.Window();
    const bool bareWindow = hook.Control() == nullptr;
    auto live = std::find_if(FLive.begin(), FLive.end(),
                             [window](const std::unique_ptr<TskSubclass>& item) { return item->Window() == window; });
    if (live != FLive.end()) {
        (*live)->Detach();
        // Inside a dispatch the object moves to FForgotten and stays alive until the outermost
        // dispatch ends; otherwise erase frees it at once.
        if (FDispatching != 0)
            FForgotten.push_back(std::move(*live));
        FLive.erase(live);
    }
    FHooks.Remove(&hook);
    // A window hooked without a control is asked to repaint its frame and client area, so it shows
    // its own look again.
    if (bareWindow && IsWindow(window)) {
        PostMessageA(window, WM_NCPAINT, 1, 0);
        const RECT all = {0, 0, 2000, 2000};
        InvalidateRect(window, &all, TRUE);
    }
    ScheduleHover();
}

void TskSkinManager::TrackHover()
{
    POINT cursor;
    if (!GetCursorPos(&cursor) || (cursor.x == FLastCursor.x && cursor.y == FLastCursor.y))
        return;
    FLastCursor = cursor;
    // Repainting may destroy nothing, but walk a copy of the windows all the same.
    std::vector<HWND> windows;
    for (const auto& subclass : FLive)
        windows.push_back(subclass->Window());
    for (HWND window : windows) {
        // Looked up again, so a window whose object is gone is skipped.
        TskSubclass* subclass = SubclassOf(window);
        if (subclass == nullptr)
            continue;
        RECT rect;
        GetWindowRect(window, &rect);
        // Cursor and window rectangle are both in screen coordinates, and a hidden window is never
        // hot; a cursor moving from one button to another turns the first off and the second on,
        // each repainted once.
        const bool inside = IsWindowVisible(window) && PtInRect(&rect, cursor);
        if (inside != subclass->States.Get("mouseincontrol")) {
            subclass->States.Set("mouseincontrol", inside);
            subclass->Repaint();
        }
    }
}

void TskSkinManager::RefreshAll()
{
    for (const auto& subclass : FLive)
        subclass->Refresh();
}

const TSkinData* TskSkinManager::ActiveSkin() const
{
    const TSkinData* skin = FAdapter.SkinData();
    return skin != nullptr && !skin->Empty() ? skin : nullptr;
}

TskSubclass* TskSkinManager::SubclassOf(HWND window) const
{
    for (const auto& subclass : FLive)
        if (subclass->Window() == window)
            return subclass.get();
    return nullptr;
}

bool TskSkinManager::HoverTracking() const
{
    return FTimer->Enabled();
}

void TskSkinManager::ScheduleHover()
{
    FTimer->SetEnabled(!FLive.empty());
}
