/*
 * Paints a tab control's strip and a page control's pages from the skin. TskTabSubclass fills the
 * client area with the "panel" element, or with the parent's background when tabs are transparent
 * or the panel cannot be drawn. It then asks the control for the selection, the tab count and each
 * tab's rectangle and text, and draws each tab. Mouse moves track the tab under the cursor and
 * repaint only when it changes. TskTabSheetSubclass paints on erase and fills the whole page with
 * the panel's state area.
 */
#include "TabSubclasses.h"

#include <commctrl.h>
#include <windowsx.h>

#include <vector>

#include "SkinAdapter.h"
#include "SkinData.h"
#include "SkinDrawing.h"

namespace {
const char* const TabElement = "tab";
const char* const PanelElement = "panel";
const int MaxTabText = 256;
} // namespace

bool TskTabSubclass::CanPaintSkin() const
{
    return Skin() != nullptr && Skin()->Picture(TabElement) != nullptr;
}

void TskTabSubclass::PaintSkin(HDC dc)
{
    RECT client;
    GetClientRect(Window(), &client);
    if (Adapter().TabsBGTransparent() || !Skin()->DrawElement(dc, client, PanelElement, "normal"))
        FillParentBackground(Window(), dc, client);
    const int selected = static_cast<int>(SendMessageA(Window(), TCM_GETCURSEL, 0, 0));
    const int count = static_cast<int>(SendMessageA(Window(), TCM_GETITEMCOUNT, 0, 0));
    for (int index = 0; index < count; ++index)
        PaintTab(dc, index, index == selected);
}

void TskTabSubclass::PaintTab(HDC dc, int index, bool selected)
{
    RECT rect;
    // TCM_GETITEMRECT answers zero for an index it has no tab for; such a tab is left unpainted
    // rather than drawn over an uninitialised rectangle.
    if (!SendMessageA(Window(), TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect)))
        return;
    const bool hot = Hot() && index == FHotTab;
    Skin()->DrawElement(dc, rect, TabElement, StateArea(Enabled(), selected, hot));
    // The buffer is zero-filled so an item whose text cannot be read still gives an empty,
    // terminated string.
    std::vector<char> text(MaxTabText, '\0');
    TCITEMA item = {};
    item.mask = TCIF_TEXT;
    item.pszText = text.data();
    item.cchTextMax = MaxTabText;
    // The control may point pszText at its own copy of the text instead of filling the buffer, so
    // the drawing below reads item.pszText rather than text.
    SendMessageA(Window(), TCM_GETITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    DrawWindowText(Window(), dc, item.pszText, rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE,
                   ElementTextColor(*Skin(), TabElement, Enabled()));
}

void TskTabSubclass::Dispatch(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    case WM_MOUSEMOVE: {
        // TCM_HITTEST answers -1 when the point is over no tab, which is also the "none" value
        // FHotTab keeps.
        TCHITTESTINFO hit = {{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, 0};
        const int tab = static_cast<int>(SendMessageA(Window(), TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
        // Hot() is read before mouseincontrol is set. The first move after the cursor left
        // therefore repaints even when it lands on the same tab, e.g. FHotTab -1 and tab -1.
        const bool changed = tab != FHotTab || !Hot();
        FHotTab = tab;
        States.Set("mouseincontrol", true);
        if (changed)
            Repaint();
        break;
    }
    case WM_MOUSELEAVE:
        States.Set("mouseincontrol", false);
        FHotTab = -1;
        Repaint();
        break;
    case WM_ERASEBKGND:
        // The whole strip is painted on WM_PAINT.
        if (CanPaintSkin()) {
            // Answering nonzero tells the system the background is erased, so it is not painted
            // once here and again on WM_PAINT; without a tab picture the default erase runs.
            result = 1;
            Handled = true;
        }
        break;
    default:
        TskSubclass::Dispatch(message, wParam, lParam, result);
        break;
    }
}

TskTabSheetSubclass::TskTabSheetSubclass(TskSkinManager& manager) : TskSubclass(manager)
{
    FPaintOnErase = true;
}

bool TskTabSheetSubclass::CanPaintSkin() const
{
    return Skin() != nullptr && Skin()->Picture(PanelElement) != nullptr;
}

void TskTabSheetSubclass::PaintSkin(HDC dc)
{
    RECT client;
    GetClientRect(Window(), &client);
    Skin()->DrawElement(dc, client, PanelElement, StateArea(Enabled(), false, false));
}
