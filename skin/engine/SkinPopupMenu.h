#pragma once
// A popup menu drawn from the skin: its items are owner-drawn from the elements "menuitem"
// (states "normal", "hot", "disabled") and "menuseparator", in the colours and font of
// "menuitem"; without them in the platform's menu colours. Invisible items are left out;
// hot keys and the removal of needless separators are automatic unless switched off.

#include <windows.h>

#include <string>
#include <vector>

#include "Action.h"
#include "Component.h"
#include "Designable.h"
#include "FollowLink.h"
#include "MenuLayout.h"
#include "SkinComponent.h"

class TSkinPopupMenu;

class TSkinMenuItem : public TComponent {
    VOKARO_CLASS_NAME(TSkinMenuItem)
public:
    // The item joins menu's list, at its end.
    TSkinMenuItem(TComponent* owner, TSkinPopupMenu* menu);
    ~TSkinMenuItem() override;

    // "-" makes the item a separator.
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& caption);
    bool Visible() const { return FVisible; }
    void SetVisible(bool visible) { FVisible = visible; }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool enabled) { FEnabled = enabled; }
    bool IsSeparator() const { return FCaption == "-"; }

    // An item showing an action takes its caption and states and executes it when clicked; a
    // caption of its own set afterwards stays through the action's later changes.
    TAction* Action() const { return FAction.Get(); }
    void SetAction(TAction* action);

    // Runs OnClick, or executes the action when there is no OnClick.
    void Click();
    TNotifyEvent OnClick;

private:
    friend class TSkinPopupMenu;

    void ActionChanged(TAction* action);

    TSkinPopupMenu* FMenu;
    std::string FCaption;
    bool FOwnCaption = false;
    bool FVisible = true;
    bool FEnabled = true;
    TFollowLink<TAction> FAction;
};

class TSkinPopupMenu : public TSkinComponent, public TDesignable {
    VOKARO_CLASS_NAME(TSkinPopupMenu)
public:
    explicit TSkinPopupMenu(TComponent* owner);
    ~TSkinPopupMenu() override;

    int ItemCount() const { return static_cast<int>(FItems.size()); }
    TSkinMenuItem* Items(int index) const;

    bool AutoHotkeys() const { return FAutoHotkeys; }
    void SetAutoHotkeys(bool autoHotkeys) { FAutoHotkeys = autoHotkeys; }
    bool AutoLineReduction() const { return FAutoLineReduction; }
    void SetAutoLineReduction(bool reduction) { FAutoLineReduction = reduction; }

    void SetDesignProperty(const TDesignProperty& property, const TDesignContext& context) override;

    // The entries the menu would show now.
    std::vector<TMenuEntry> Entries() const;

    // Shows the menu with its top-left corner at the screen point and waits for the user's
    // choice; the chosen item is clicked after the menu has closed. The menu's own window is
    // brought to the foreground first, so that the menu closes when the user clicks elsewhere.
    void Popup(int x, int y);
    // The menu's window while it shows, else null.
    HMENU Handle() const { return FMenu; }

    // Draws one entry as the menu does, into dc over rect.
    void PaintEntry(HDC dc, const RECT& rect, const TMenuEntry& entry, bool selected, bool enabled) const;
    // The size an entry takes in the menu.
    SIZE MeasureEntry(const TMenuEntry& entry) const;

private:
    friend class TSkinMenuItem;

    static LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HostMessage(UINT message, WPARAM wParam, LPARAM lParam);
    HWND HostWindow();

    std::vector<TSkinMenuItem*> FItems;
    bool FAutoHotkeys = true;
    bool FAutoLineReduction = true;
    HWND FHost = nullptr;
    HMENU FMenu = nullptr;
    std::vector<TMenuEntry> FShown;
};
