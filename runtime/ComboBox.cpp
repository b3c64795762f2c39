/*
 * Keeps items, selection and list height in fields while there is no window and pushes them into
 * the window each time HandleCreated runs; HandleDestroying pulls the selection back, so a
 * recreated window, as after SetStyle, keeps it.
 */
#include "ComboBox.h"

#include <commctrl.h>

TComboBox::TComboBox(TComponent* owner) : TControl(owner)
{
    SetTabStop(true);
    SetBounds(0, 0, 145, 21);
}

DWORD TComboBox::WindowStyle() const
{
    return WS_VSCROLL | CBS_AUTOHSCROLL | (FStyle == csDropDownList ? CBS_DROPDOWNLIST : CBS_DROPDOWN);
}

void TComboBox::SetItems(const std::vector<std::string>& items)
{
    FItems = items;
    // New items invalidate the old index, and refilling the window clears its selection anyway.
    FItemIndex = -1;
    if (Handle() != nullptr)
        HandleCreated();
}

int TComboBox::ItemIndex() const
{
    if (Handle() != nullptr)
        return static_cast<int>(SendMessageA(Handle(), CB_GETCURSEL, 0, 0));
    return FItemIndex;
}

void TComboBox::SetItemIndex(int index)
{
    // Out-of-range indexes become -1, which CB_SETCURSEL takes as no selection.
    FItemIndex = index >= 0 && index < static_cast<int>(FItems.size()) ? index : -1;
    if (Handle() != nullptr)
        SendMessageA(Handle(), CB_SETCURSEL, static_cast<WPARAM>(FItemIndex), 0);
}

void TComboBox::SetStyle(TComboBoxStyle style)
{
    FStyle = style;
    // The drop-down style is fixed when the window is created, so a change needs a new window.
    RecreateHandle();
}

void TComboBox::SetDropDownCount(int count)
{
    FDropDownCount = count > 0 ? count : 1;
    if (Handle() != nullptr)
        SendMessageA(Handle(), CB_SETMINVISIBLE, static_cast<WPARAM>(FDropDownCount), 0);
}

void TComboBox::HandleCreated()
{
    SendMessageA(Handle(), CB_RESETCONTENT, 0, 0);
    for (const std::string& item : FItems)
        SendMessageA(Handle(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    // The window's height is the closed field's; the dropped list takes its own.
    SendMessageA(Handle(), CB_SETMINVISIBLE, static_cast<WPARAM>(FDropDownCount), 0);
    SetItemIndex(FItemIndex);
}

void TComboBox::HandleDestroying()
{
    FItemIndex = ItemIndex();
}

void TComboBox::CommandNotify(WORD code)
{
    if ((code == CBN_SELCHANGE || code == CBN_EDITCHANGE) && OnChange)
        OnChange(this);
}
