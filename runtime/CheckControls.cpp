/*
 * Check box state lives in the window while one exists and in FChecked otherwise; HandleDestroying
 * saves the window's state and HandleCreated puts it back into the new window.
 */
#include "CheckControls.h"

TCheckBox::TCheckBox(TComponent* owner) : TControl(owner)
{
    SetTabStop(true);
}

bool TCheckBox::Checked() const
{
    if (Handle() != nullptr)
        return SendMessageA(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED;
    return FChecked;
}

void TCheckBox::SetChecked(bool checked)
{
    FChecked = checked;
    if (Handle() != nullptr)
        SendMessageA(Handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void TCheckBox::HandleCreated()
{
    SetChecked(FChecked);
}

void TCheckBox::HandleDestroying()
{
    FChecked = Checked();
}

void TCheckBox::CommandNotify(WORD code)
{
    if (code == BN_CLICKED && Enabled())
        Click();
}
