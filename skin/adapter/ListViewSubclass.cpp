/*
 * Adds list view painting to the scroll subclass. The header's sections, and the strip past the
 * last section, are drawn from the button picture through the header's custom-draw notifications.
 * After each WM_NCPAINT the client edge is drawn from the 'listbox' picture, and thumb tracking is
 * turned into LVM_SCROLL calls. A WM_NOTIFY with a non-null lParam is handled here and not passed
 * to TskScrollSubclass::Dispatch; every other message goes to the base first.
 */
#include "ListViewSubclass.h"

#include <commctrl.h>

#include <vector>

#include "SkinAdapter.h"
#include "SkinData.h"
#include "SkinDrawing.h"

namespace {
const char* const EdgeElement = "listbox";
const int MaxHeaderText = 256;
const int HeaderTextIndent = 4;
} // namespace

bool TskListViewSubclass::CanPaintHeader() const
{
    return Skin() != nullptr && Skin()->Picture(Adapter().ButtonSkinDataName()) != nullptr;
}

bool TskListViewSubclass::HeaderNotify(const NMHDR& notify, LRESULT& result)
{
    const auto header = reinterpret_cast<HWND>(SendMessageA(Window(), LVM_GETHEADER, 0, 0));
    // Handles only custom draw from the list's own header, and only when the skin has the button
    // picture; otherwise Handled becomes false and the default drawing remains.
    if (notify.hwndFrom != header || notify.code != static_cast<UINT>(NM_CUSTOMDRAW) || !CanPaintHeader())
        return false;
    const auto& draw = reinterpret_cast<const NMCUSTOMDRAW&>(notify);
    switch (draw.dwDrawStage) {
    case CDDS_PREPAINT:
        // Asks for both a per-item stage and a post-paint stage.
        result = CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;
        return true;
    case CDDS_ITEMPREPAINT:
        PaintHeaderSection(draw.hdc, header, static_cast<int>(draw.dwItemSpec), draw.rc, draw.uItemState);
        // The skinned section replaces the default drawing of that section.
        result = CDRF_SKIPDEFAULT;
        return true;
    case CDDS_POSTPAINT: {
        // The header's width past its last section.
        RECT rest;
        GetClientRect(header, &rest);
        const auto count = static_cast<int>(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0));
        RECT last = {};
        // With no sections, rest stays the whole client rectangle.
        if (count > 0 && SendMessageA(header, HDM_GETITEMRECT, static_cast<WPARAM>(count - 1),
                                      reinterpret_cast<LPARAM>(&last)))
            rest.left = last.right;
        // No strip is drawn when the sections fill the header.
        if (rest.left < rest.right)
            Skin()->DrawElement(draw.hdc, rest, Adapter().ButtonSkinDataName(), StateArea(Enabled(), false, false));
        result = CDRF_DODEFAULT;
        return true;
    }
    default:
        return false;
    }
}

void TskListViewSubclass::PaintHeaderSection(HDC dc, HWND header, int index, const RECT& rect, UINT state)
{
    const std::string& element = Adapter().ButtonSkinDataName();
    Skin()->DrawElement(dc, rect, element,
                        StateArea(Enabled(), (state & CDIS_SELECTED) != 0, (state & CDIS_HOT) != 0));
    // Zero-filled, so if HDM_GETITEMA copies nothing, an empty string is drawn.
    std::vector<char> text(MaxHeaderText, '\0');
    HDITEMA item = {};
    item.mask = HDI_TEXT;
    item.pszText = text.data();
    // cchTextMax keeps the copied text, null included, inside the 256-char buffer.
    item.cchTextMax = MaxHeaderText;
    SendMessageA(header, HDM_GETITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    RECT textRect = rect;
    textRect.left += HeaderTextIndent;
    // A 4-pixel inset on each side: a 100-pixel section leaves 92 pixels for the text.
    textRect.right -= HeaderTextIndent;
    DrawWindowText(header, dc, item.pszText, textRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS,
                   ElementTextColor(*Skin(), element, Enabled()));
}

void TskListViewSubclass::PaintEdge()
{
    // Draws nothing without the picture or without a client edge.
    if (Skin() == nullptr || Skin()->Picture(EdgeElement) == nullptr || !HasClientEdge())
        return;
    // A window DC reaches the non-client edge; it is released at the end.
    const HDC dc = GetWindowDC(Window());
    // The bars stay the overlays' and the platform's.
    for (bool vertical : {true, false}) {
        const TScrollBarGeometry geometry = ScrollBarGeometry(Window(), vertical);
        if (geometry.Visible)
            ExcludeClipRect(dc, geometry.Bar.left, geometry.Bar.top, geometry.Bar.right, geometry.Bar.bottom);
    }
    DrawWindowEdge(Window(), dc, *Skin(), EdgeElement, StateArea(Enabled(), false, Hot() || Focused()));
    ReleaseDC(Window(), dc);
}

void TskListViewSubclass::TrackThumb(bool vertical, int position)
{
    const int current = GetScrollPos(Window(), vertical ? SB_VERT : SB_HORZ);
    if (!vertical) {
        // The horizontal difference is passed to LVM_SCROLL unchanged. For example, going from 40
        // to 100 scrolls by 60.
        SendMessageA(Window(), LVM_SCROLL, static_cast<WPARAM>(position - current), 0);
        return;
    }
    // Vertical positions count rows; the list scrolls by pixels.
    RECT row = {};
    // LVM_GETITEMRECT takes the rectangle kind in left; the height of item 0 serves as the row
    // height.
    row.left = LVIR_BOUNDS;
    if (SendMessageA(Window(), LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row)))
        SendMessageA(Window(), LVM_SCROLL, 0, static_cast<LPARAM>((position - current) * (row.bottom - row.top)));
}

void TskListViewSubclass::Dispatch(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_NOTIFY && lParam != 0) {
        Handled = HeaderNotify(*reinterpret_cast<const NMHDR*>(lParam), result);
        return;
    }
    TskScrollSubclass::Dispatch(message, wParam, lParam, result);
    // The edge is painted after the base has handled WM_NCPAINT, so it lies over the default
    // frame.
    if (message == WM_NCPAINT)
        PaintEdge();
}
