#pragma once
// A tab control's row of tabs drawn from the "tab" picture (the selected tab pressed, the one
// under the cursor hot), and the pages of a page control filled from the "panel" picture.

#include "Subclass.h"

class TskTabSubclass : public TskSubclass {
public:
    using TskSubclass::TskSubclass;
    const char* ClassName() const override { return "TskTabSubclass"; }
    void PaintSkin(HDC dc) override;
    void Dispatch(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

protected:
    bool CanPaintSkin() const override;

private:
    void PaintTab(HDC dc, int index, bool selected);

    // The tab under the cursor, or -1.
    int FHotTab = -1;
};

class TskTabSheetSubclass : public TskSubclass {
public:
    explicit TskTabSheetSubclass(TskSkinManager& manager);
    const char* ClassName() const override { return "TskTabSheetSubclass"; }
    void PaintSkin(HDC dc) override;

protected:
    bool CanPaintSkin() const override;
};
