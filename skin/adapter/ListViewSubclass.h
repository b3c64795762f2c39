#pragma once
// A list view: its scroll bars as any scrollable control's, its edge from the "listbox"
// picture, and its header's sections drawn from the button picture through the header's
// custom-draw notifications. A thumb drag scrolls the list by the difference.

#include "ScrollSubclass.h"

class TskListViewSubclass : public TskScrollSubclass {
public:
    using TskScrollSubclass::TskScrollSubclass;
    const char* ClassName() const override { return "TskListViewSubclass"; }
    void Dispatch(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

protected:
    // Draws one section of the header; state holds the custom-draw item state bits.
    virtual void PaintHeaderSection(HDC dc, HWND header, int index, const RECT& rect, UINT state);
    void TrackThumb(bool vertical, int position) override;

private:
    // A notification from the header; false when it is not one the skin draws.
    bool HeaderNotify(const NMHDR& notify, LRESULT& result);
    void PaintEdge();
    bool CanPaintHeader() const;
};
