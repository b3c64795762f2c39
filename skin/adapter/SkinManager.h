#pragma once
// The skin manager: hooks controls, makes one subclass object per hooked control on its first
// routed message, routes each message to it, forgets it when the control's window goes, and
// tracks the cursor every 30 ms while any subclass object lives.

#include <windows.h>

#include <memory>
#include <vector>

#include "Component.h"
#include "HookChain.h"
#include "Subclass.h"

class TControl;
class TSkinData;
class TTimer;
class TskSkinAdapter;

class TskSkinManager : public TComponent {
    VOKARO_CLASS_NAME(TskSkinManager)
public:
    static constexpr unsigned int HoverInterval = 30;

    explicit TskSkinManager(TskSkinAdapter* adapter);
    ~TskSkinManager() override;

    // Hooks the control's window; its subclass object, of the given class, is made at once.
    void Hook(TControl* control, const TskSubclassClass& subclassClass);

    // The hooks' message callback, called before the control's own procedure.
    bool RouteMessage(TskHook& hook, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // The hooks' detach callback: the control's window is going away.
    void ForgetControl(TskHook& hook);
    // The timer's tick: marks the subclass under the cursor hot and the others not.
    void TrackHover();
    // Repaints every live subclass for a new skin.
    void RefreshAll();

    // The skin to draw from, or null while skinning is off (no skin data, or an empty one).
    const TSkinData* ActiveSkin() const;
    const TskSkinAdapter& Adapter() const { return FAdapter; }

    TskSubclass* SubclassOf(HWND window) const;
    int LiveCount() const { return static_cast<int>(FLive.size()); }
    int HookCount() const { return FHooks.Count(); }
    bool HoverTracking() const;

private:
    void ScheduleHover();

    TskSkinAdapter& FAdapter;
    TskHookCollection FHooks;
    TTimer* FTimer;
    POINT FLastCursor = {-1, -1};
    // Set only while a hook call sends the control its first message.
    const TskSubclassClass* FHookClass = nullptr;
    std::vector<std::unique_ptr<TskSubclass>> FLive;
    // Forgotten while one of their messages was still running; freed when it returns.
    std::vector<std::unique_ptr<TskSubclass>> FForgotten;
    int FDispatching = 0;
};
