#pragma once
// A scrollable control's bars drawn from the skin: two borderless overlay windows, siblings of
// the control, sit exactly over its own bars. They let every mouse message through to the
// control, which keeps scrolling as the platform does; only a thumb drag is done here.

#include <windows.h>

#include <memory>

#include "ScrollBarGeometry.h"
#include "Subclass.h"

class TskScrollSubclass;

// One overlay: it answers hit tests as transparent and paints its subclass's bar.
class TskWinScroll {
public:
    TskWinScroll(TskScrollSubclass& owner, bool vertical);
    ~TskWinScroll();
    TskWinScroll(const TskWinScroll&) = delete;
    TskWinScroll& operator=(const TskWinScroll&) = delete;

    HWND Window() const { return FWindow; }
    bool Vertical() const { return FVertical; }
    // Covers rect of the parent's client area, or hides.
    void Place(const RECT& rect, bool visible);

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    TskScrollSubclass& FOwner;
    bool FVertical;
    HWND FWindow = nullptr;
};

// Which part of a bar is pressed or hot.
enum TskScrollPart { spNone, spArrow1, spArrow2, spThumb };

class TskScrollSubclass : public TskSubclass {
public:
    explicit TskScrollSubclass(TskSkinManager& manager);
    ~TskScrollSubclass() override;
    const char* ClassName() const override { return "TskScrollSubclass"; }

    void AttachControl(TControl* control) override;
    void AttachWindow(HWND window) override;
    void PaintSkin(HDC dc) override;
    void Reposition() override;
    void Refresh() override;
    void Repaint() override;
    void Dispatch(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    // Draws one bar on dc, in the control window's coordinates.
    virtual void PaintScrollBars(HDC dc, bool vertical);
    void InvalidateOverlays();

    HWND Overlay(bool vertical) const;

protected:
    bool CanPaintSkin() const override { return Skin() != nullptr; }
    // The dragged thumb stands for this position now: the control scrolls there.
    virtual void TrackThumb(bool vertical, int position);

private:
    struct TBarState {
        TskScrollPart Pressed = spNone;
        TskScrollPart Hot = spNone;
    };
    void MakeOverlays();
    // The bar and part under a point in window coordinates; false when on neither bar.
    bool HitTest(POINT point, bool& vertical, TskScrollPart& part) const;
    POINT WindowPoint(LPARAM screenOrClient, bool client) const;
    void ButtonDown(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    void MouseMove(POINT point);
    void ButtonUp(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    void DragThumb(POINT point);
    void PaintBar(HDC dc, bool vertical, const TScrollBarGeometry& geometry, const TBarState& state);

    std::unique_ptr<TskWinScroll> FVertical;
    std::unique_ptr<TskWinScroll> FHorizontal;
    TBarState FStates[2];
    // The thumb drag: the bar, the position so far and the cursor's last coordinate.
    bool FDragVertical = false;
    SCROLLINFO FDragInfo = {};
    double FDragPosition = 0;
    int FDragCursor = 0;
};
