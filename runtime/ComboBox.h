#pragma once
// A combo box over the platform's COMBOBOX class: a list of texts to pick from, with an edit
// field to type into (csDropDown) or without one (csDropDownList).

#include <string>
#include <vector>

#include "Control.h"

enum TComboBoxStyle { csDropDown, csDropDownList };

class TComboBox : public TControl {
    VOKARO_CLASS_NAME(TComboBox)
public:
    explicit TComboBox(TComponent* owner);

    const std::vector<std::string>& Items() const { return FItems; }
    void SetItems(const std::vector<std::string>& items);
    // The picked item, or -1.
    int ItemIndex() const;
    void SetItemIndex(int index);
    TComboBoxStyle Style() const { return FStyle; }
    void SetStyle(TComboBoxStyle style);
    // How many items the dropped list shows without scrolling.
    void SetDropDownCount(int count);

    // The user picked another item or typed into the edit field.
    TNotifyEvent OnChange;

protected:
    const char* WindowClass() const override { return "COMBOBOX"; }
    DWORD WindowStyle() const override;
    void HandleCreated() override;
    void HandleDestroying() override;
    void CommandNotify(WORD code) override;

private:
    std::vector<std::string> FItems;
    int FItemIndex = -1;
    int FDropDownCount = 8;
    TComboBoxStyle FStyle = csDropDown;
};
