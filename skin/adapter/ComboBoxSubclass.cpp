/*
 * Paints a combo box's skin straight onto its window. The 'listbox' picture covers the client area
 * with any edit field clipped out, the selected text is drawn when there is no edit field, and the
 * drop button is drawn on top. Colour requests from the edit field and the dropped list are
 * answered with the field's text colours and FBrush, so they match the painted field. Mouse moves
 * go to MouseMoved, and every other message goes to the base subclass.
 */
#include "ComboBoxSubclass.h"

#include <vector>

#include "Reflection.h"
#include "SkinAdapter.h"
#include "SkinData.h"

namespace {
const char* const FieldElement = "listbox";

// A text field of the combo box asks for its colours: its edit field or dropped list (sent to
// the combo box), or the combo box itself (handed back by its parent).
bool IsFieldColourRequest(UINT message)
{
    switch (message) {
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORLISTBOX:
    case ReflectedMessage(WM_CTLCOLOREDIT):
    case ReflectedMessage(WM_CTLCOLORSTATIC):
        return true;
    default:
        return false;
    }
}
} // namespace

TskComboBoxSubclass::TskComboBoxSubclass(TskSkinManager& manager) : TskSubclass(manager)
{
    // Drawn straight on the window, around its edit field, which draws itself.
    FPaintBuffered = false;
}

bool TskComboBoxSubclass::CanPaintSkin() const
{
    // Both the painting and the colour answers depend on this picture being in the skin.
    return Skin() != nullptr && Skin()->Picture(FieldElement) != nullptr;
}

void TskComboBoxSubclass::PaintSkin(HDC dc)
{
    COMBOBOXINFO info = {};
    info.cbSize = sizeof(info);
    // A failure here returns before SaveDC, so nothing needs restoring.
    if (!GetComboBoxInfo(Window(), &info))
        return;
    // SaveDC and RestoreDC undo the clip exclusion, so later drawing on dc is not clipped.
    const int saved = SaveDC(dc);
    // hasEdit is false when hwndItem is null or is the combo box itself; then no child draws the
    // text, so PaintSelection does.
    const bool hasEdit = info.hwndItem != nullptr && info.hwndItem != Window();
    if (hasEdit) {
        RECT edit;
        GetWindowRect(info.hwndItem, &edit);
        // Converts screen coordinates to the combo box's client coordinates, so the excluded
        // rectangle lines up with the client rectangle drawn below.
        MapWindowPoints(nullptr, Window(), reinterpret_cast<POINT*>(&edit), 2);
        ExcludeClipRect(dc, edit.left, edit.top, edit.right, edit.bottom);
    }
    RECT client;
    GetClientRect(Window(), &client);
    // Hot and focused both choose the hot state; the selected flag is always false here.
    Skin()->DrawElement(dc, client, FieldElement, StateArea(Enabled(), false, Hot() || Focused()));
    if (!hasEdit)
        PaintSelection(dc, info.rcItem);
    // The button shows as pressed while the list is dropped.
    PaintButton(dc, info.rcButton, SendMessageA(Window(), CB_GETDROPPEDSTATE, 0, 0) != FALSE);
    RestoreDC(dc, saved);
}

void TskComboBoxSubclass::PaintSelection(HDC dc, const RECT& rect)
{
    const LRESULT index = SendMessageA(Window(), CB_GETCURSEL, 0, 0);
    // With no selection CB_GETCURSEL returns CB_ERR (-1), so length stays 0 and no text is drawn.
    const LRESULT length = index >= 0 ? SendMessageA(Window(), CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0) : 0;
    if (length > 0) {
        // One extra char holds the terminating null that CB_GETLBTEXT writes.
        std::vector<char> text(static_cast<size_t>(length) + 1);
        SendMessageA(Window(), CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
        RECT textRect = rect;
        textRect.left += 2;
        DrawWindowText(Window(), dc, text.data(), textRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS,
                       ElementTextColor(*Skin(), FieldElement, Enabled()));
    }
    // The focus rectangle is left out while the list is dropped.
    if (Focused() && SendMessageA(Window(), CB_GETDROPPEDSTATE, 0, 0) == FALSE)
        DrawFocusRect(dc, &rect);
}

void TskComboBoxSubclass::PaintButton(HDC dc, const RECT& rect, bool dropped)
{
    const std::string& element = Adapter().VScrollSkinDataName();
    const TSkinPicture* picture = Skin()->Picture(element);
    // Uses the vertical scroll bar picture's 'down' area when the skin has one, and otherwise the
    // platform's combo arrow.
    if (picture != nullptr && picture->HasArea("down")) {
        Skin()->DrawElement(dc, rect, element, PartArea(*picture, "down", dropped, Hot() && Enabled()));
        return;
    }
    RECT button = rect;
    DrawFrameControl(dc, &button, DFC_SCROLL,
                     DFCS_SCROLLCOMBOBOX | (dropped ? DFCS_PUSHED : 0) | (Enabled() ? 0 : DFCS_INACTIVE));
}

void TskComboBoxSubclass::Dispatch(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_MOUSEMOVE) {
        // Mouse moves stop here and are not passed to the base Dispatch.
        MouseMoved();
    } else if (IsFieldColourRequest(message)) {
        // Without the picture, the request is neither answered here nor passed to the base
        // Dispatch.
        if (CanPaintSkin()) {
            // The returned brush handle becomes the message's answer; FBrush is passed in as a
            // member, so its brush can outlive this call.
            result = reinterpret_cast<LRESULT>(
                FieldColours(reinterpret_cast<HDC>(wParam), *Skin(), FieldElement, Enabled(), FBrush));
            Handled = true;
        }
    } else {
        TskSubclass::Dispatch(message, wParam, lParam, result);
    }
}
