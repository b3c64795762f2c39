/*
 * Shows skin menu items as an owner-drawn platform popup menu and clicks the chosen one. Items add
 * themselves to their menu's FItems. Popup turns them into entries with ArrangeMenu and builds a
 * menu whose item data is each entry's index in FShown, then tracks it against a hidden host
 * window. While FMenu is set, the host's procedure answers measure, draw and hot-key messages from
 * FShown. The chosen item is clicked after the menu is destroyed.
 */
#include "Boundary.h"
#include "SkinPopupMenu.h"

#include <algorithm>

#include "Application.h"
#include "SkinPaint.h"
#include "SkinnedWindow.h"

namespace {
constexpr const char* HostClassName = "VokaroSkinMenuHost";
constexpr const char* ItemElement = "menuitem";
constexpr const char* SeparatorElement = "menuseparator";
// Room left of the text (for a check mark) and right of it.
constexpr int TextIndent = 24;
constexpr int TextTrail = 24;

// Starts from the system's menu face, height and charset, then lets the skin's "menuitem" font
// override them; if the system call fails, a default TFont is used.
TFont MenuFont(const TSkinData* skin)
{
    NONCLIENTMETRICSA metrics = {};
    metrics.cbSize = sizeof(metrics);
    TFont font;
    if (SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) {
        font.Name = metrics.lfMenuFont.lfFaceName;
        font.Height = metrics.lfMenuFont.lfHeight;
        font.Charset = metrics.lfMenuFont.lfCharSet;
    }
    return SkinnedFont(font, skin, ItemElement);
}

int AreaHeight(const TSkinData* skin, const char* element, int fallback)
{
    const TSkinPicture* picture = skin != nullptr ? skin->Picture(element) : nullptr;
    return picture != nullptr ? picture->Element->Areas.at("normal").Height : fallback;
}
} // namespace

// Joining at the end keeps FItems in creation order, which is the order the menu shows.
TSkinMenuItem::TSkinMenuItem(TComponent* owner, TSkinPopupMenu* menu)
    : TComponent(owner), FMenu(menu), FAction([this](TAction* action) { ActionChanged(action); })
{
    if (FMenu != nullptr)
        FMenu->FItems.push_back(this);
}

TSkinMenuItem::~TSkinMenuItem()
{
    if (FMenu != nullptr)
        FMenu->FItems.erase(std::remove(FMenu->FItems.begin(), FMenu->FItems.end(), this), FMenu->FItems.end());
}

void TSkinMenuItem::SetCaption(const std::string& caption)
{
    // The caption counts as the item's own only when an action is already linked. SetAction clears
    // the flag again, so the action's later changes replace the caption.
    FCaption = caption;
    FOwnCaption = FAction.Get() != nullptr;
}

void TSkinMenuItem::SetAction(TAction* action)
{
    FOwnCaption = false;
    FAction.Set(action);
}

void TSkinMenuItem::ActionChanged(TAction* action)
{
    if (action == nullptr)
        return;
    if (!FOwnCaption)
        FCaption = action->Caption();
    FEnabled = action->Enabled();
    FVisible = action->Visible();
}

void TSkinMenuItem::Click()
{
    if (OnClick)
        OnClick(this);
    else if (FAction.Get() != nullptr)
        FAction.Get()->Execute();
}

TSkinPopupMenu::TSkinPopupMenu(TComponent* owner) : TSkinComponent(owner)
{
}

TSkinPopupMenu::~TSkinPopupMenu()
{
    for (TSkinMenuItem* item : FItems)
        item->FMenu = nullptr;
    if (FHost != nullptr)
        DestroyWindow(FHost);
}

TSkinMenuItem* TSkinPopupMenu::Items(int index) const
{
    if (index < 0 || index >= ItemCount())
        return nullptr;
    return FItems[static_cast<size_t>(index)];
}

void TSkinPopupMenu::SetDesignProperty(const TDesignProperty& property, const TDesignContext& context)
{
    if (property.Name == "SkinData")
        SetSkinData(DesignSkinData(property, context));
    else if (property.Name == "AutoHotkeys")
        SetAutoHotkeys(DesignBoolean(property));
    else if (property.Name == "AutoLineReduction")
        SetAutoLineReduction(DesignBoolean(property));
    else
        TDesignable::SetDesignProperty(property, context);
}

std::vector<TMenuEntry> TSkinPopupMenu::Entries() const
{
    // Sources are built in FItems order, so each entry's Source is an index into FItems.
    std::vector<TMenuSourceItem> sources;
    for (const TSkinMenuItem* item : FItems)
        sources.push_back(TMenuSourceItem{item->Caption(), item->Visible(), item->IsSeparator()});
    return ArrangeMenu(sources, FAutoHotkeys, FAutoLineReduction);
}

HWND TSkinPopupMenu::HostWindow()
{
    if (FHost != nullptr)
        return FHost;
    // The host is created once and kept; this is passed as the creation parameter so that HostProc
    // can find the menu.
    RegisterSkinWindowClass(HostClassName, HostProc);
    FHost = CreateWindowExA(WS_EX_TOOLWINDOW, HostClassName, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                            GetModuleHandleA(nullptr), this);
    return FHost;
}

void TSkinPopupMenu::Popup(int x, int y)
{
    const HWND host = HostWindow();
    // Nothing is shown without a host window, or while a menu is already tracked.
    if (host == nullptr || FMenu != nullptr)
        return;
    FShown = Entries();
    FMenu = CreatePopupMenu();
    // Command ids are i + 1 because TrackPopupMenu with TPM_RETURNCMD returns 0 when nothing is
    // chosen; the owner-draw item data is i, the index into FShown that measuring and drawing use.
    for (size_t i = 0; i < FShown.size(); ++i) {
        const TSkinMenuItem* item = FItems[FShown[i].Source];
        const UINT flags = MF_OWNERDRAW | (FShown[i].Separator ? MF_DISABLED : 0) | (item->Enabled() ? 0 : MF_GRAYED);
        AppendMenuA(FMenu, flags, i + 1, reinterpret_cast<LPCSTR>(i));
    }
    SetForegroundWindow(host);
    const UINT chosen = static_cast<UINT>(TrackPopupMenu(
        FMenu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, x, y, 0, host, nullptr));
    // Lets the menu's window finish closing before the foreground moves on.
    PostMessageA(host, WM_NULL, 0, 0);
    DestroyMenu(FMenu);
    FMenu = nullptr;
    // FShown is emptied and FMenu cleared before Click, so a click handler finds the menu closed
    // and can show it again. The bounds check skips a choice whose source no longer indexes
    // FItems.
    const std::vector<TMenuEntry> shown = std::move(FShown);
    FShown.clear();
    if (chosen >= 1 && chosen <= shown.size() && shown[chosen - 1].Source < FItems.size())
        FItems[shown[chosen - 1].Source]->Click();
}

SIZE TSkinPopupMenu::MeasureEntry(const TMenuEntry& entry) const
{
    if (entry.Separator)
        return SIZE{TextIndent, AreaHeight(SkinData(), SeparatorElement, 7)};
    HDC dc = GetDC(nullptr);
    TScopedFont font(MenuFont(SkinData()));
    HGDIOBJ old = SelectObject(dc, font.Get());
    RECT text = {0, 0, 0, 0};
    DrawTextA(dc, entry.Caption.c_str(), static_cast<int>(entry.Caption.size()), &text, DT_CALCRECT | DT_SINGLELINE);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    // The height is the text height plus 8, but at least the skin item's height; the width adds 24
    // on each side, so 60 pixels of text give 108.
    const int height = std::max<int>(text.bottom - text.top + 8, AreaHeight(SkinData(), ItemElement, 0));
    return SIZE{TextIndent + (text.right - text.left) + TextTrail, height};
}

void TSkinPopupMenu::PaintEntry(HDC dc, const RECT& rect, const TMenuEntry& entry, bool selected, bool enabled) const
{
    const TSkinData* skin = SkinData();
    if (entry.Separator) {
        if (skin == nullptr || !skin->DrawElement(dc, rect, SeparatorElement, "normal")) {
            FillRect(dc, &rect, GetSysColorBrush(COLOR_MENU));
            RECT line = {rect.left + 2, (rect.top + rect.bottom) / 2 - 1, rect.right - 2, (rect.top + rect.bottom) / 2 + 1};
            DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
        }
        return;
    }
    // Disabled wins over selected, both for the skin state and for the system colour and the
    // colour key below.
    const char* state = !enabled ? "disabled" : selected ? "hot" : "normal";
    if (skin == nullptr || !skin->DrawElement(dc, rect, ItemElement, state))
        FillRect(dc, &rect, GetSysColorBrush(selected && enabled ? COLOR_HIGHLIGHT : COLOR_MENU));
    const COLORREF system = GetSysColor(!enabled ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
    const char* colorKey = !enabled ? "disabledtextcolor" : selected ? "hottextcolor" : "textcolor";
    const COLORREF color = skin != nullptr ? skin->ElementColor(ItemElement, colorKey, system) : system;
    TScopedFont font(MenuFont(skin));
    HGDIOBJ old = SelectObject(dc, font.Get());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, color);
    // The text starts after the check-mark room and ends half the trailing room short of the right
    // edge.
    RECT text = {rect.left + TextIndent, rect.top, rect.right - TextTrail / 2, rect.bottom};
    DrawTextA(dc, entry.Caption.c_str(), static_cast<int>(entry.Caption.size()), &text,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc, old);
}

LRESULT CALLBACK TSkinPopupMenu::HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The menu pointer given to CreateWindowExA is stored at WM_NCCREATE and read back for each
    // later message.
    if (message == WM_NCCREATE)
        SetWindowLongPtrA(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams));
    auto* menu = reinterpret_cast<TSkinPopupMenu*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    // Messages reach HostMessage only while a menu is tracked; exceptions are reported and do not
    // leave the window procedure.
    if (menu != nullptr && menu->FMenu != nullptr) {
        try {
            return menu->HostMessage(message, wParam, lParam);
        } catch (...) {
            ReportCurrentError();
        }
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT TSkinPopupMenu::HostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_MEASUREITEM: {
        auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        // A non-menu item, or an itemData past FShown, goes to the default procedure.
        if (measure->CtlType != ODT_MENU || measure->itemData >= FShown.size())
            break;
        const SIZE size = MeasureEntry(FShown[measure->itemData]);
        measure->itemWidth = static_cast<UINT>(size.cx);
        measure->itemHeight = static_cast<UINT>(size.cy);
        return TRUE;
    }
    case WM_DRAWITEM: {
        auto* draw = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        if (draw->CtlType != ODT_MENU || draw->itemData >= FShown.size())
            break;
        PaintEntry(draw->hDC, draw->rcItem, FShown[draw->itemData], (draw->itemState & ODS_SELECTED) != 0,
                   (draw->itemState & (ODS_GRAYED | ODS_DISABLED)) == 0);
        return TRUE;
    }
    case WM_MENUCHAR: {
        // The typed character picks an entry by its hot key, and MNC_EXECUTE with that position
        // chooses it; with no match the key is ignored.
        const int entry = FindHotKeyEntry(FShown, static_cast<char>(LOWORD(wParam)));
        return entry < 0 ? MAKELRESULT(0, MNC_IGNORE) : MAKELRESULT(entry, MNC_EXECUTE);
    }
    default:
        break;
    }
    return DefWindowProcA(FHost, message, wParam, lParam);
}
