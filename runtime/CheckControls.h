#pragma once
// Check box and radio button over the platform's BUTTON class. Radio buttons with the same
// parent form one group: checking one clears the others.

#include "Control.h"

class TCheckBox : public TControl {
    VOKARO_CLASS_NAME(TCheckBox)
public:
    explicit TCheckBox(TComponent* owner);

    // The state the user sees; the window's own while it exists.
    bool Checked() const;
    void SetChecked(bool checked);

protected:
    const char* WindowClass() const override { return "BUTTON"; }
    DWORD WindowStyle() const override { return BS_AUTOCHECKBOX; }
    void HandleCreated() override;
    void HandleDestroying() override;
    void CommandNotify(WORD code) override;

private:
    bool FChecked = false;
};

class TRadioButton : public TCheckBox {
    VOKARO_CLASS_NAME(TRadioButton)
public:
    using TCheckBox::TCheckBox;

protected:
    DWORD WindowStyle() const override { return BS_AUTORADIOBUTTON; }
};
