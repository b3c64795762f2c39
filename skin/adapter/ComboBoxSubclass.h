#pragma once
// A combo box: its field from the "listbox" picture, its drop button from the vertical scroll
// bar's down arrow, and its edit field and dropped list in the field's colours.

#include "SkinDrawing.h"
#include "Subclass.h"

class TskComboBoxSubclass : public TskSubclass {
public:
    explicit TskComboBoxSubclass(TskSkinManager& manager);
    const char* ClassName() const override { return "TskComboBoxSubclass"; }
    void PaintSkin(HDC dc) override;
    void Dispatch(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

protected:
    bool CanPaintSkin() const override;

private:
    void PaintButton(HDC dc, const RECT& rect, bool dropped);
    void PaintSelection(HDC dc, const RECT& rect);

    TColourBrush FBrush;
};
