#pragma once
// The frame a skin form draws for a form that has a caption: the same geometry as the
// platform's frame for the form's style (so the form's client size stays what the form asked
// for), painted from the skin: the whole frame, caption band and borders, from "caption" (state
// "normal" while active, "disabled" while not; "textcolor", "font"), and the border icons
// from "closebutton", "maximizebutton" and "minimizebutton" (normal, hot, pressed). Without
// those elements, the platform's colours and caption buttons.

#include <windows.h>

#include <string>
#include <vector>

#include "SkinData.h"

class TSkinFrame {
public:
    // The frame for a window of this style; empty for a style without a caption.
    TSkinFrame() = default;
    TSkinFrame(DWORD style, DWORD exStyle);

    bool Framed() const { return FFramed; }
    // The client rectangle inside a window rectangle.
    RECT ClientRect(const RECT& window) const;

    // The border icons shown, right to left: close (biSystemMenu), maximise, minimise; by
    // their hit-test codes.
    void SetIcons(std::vector<LRESULT> icons) { FIcons = std::move(icons); }
    // What the point (window coordinates) is over: a border icon's code, HTCAPTION, a sizing
    // edge when sizeable, HTBORDER, or HTCLIENT.
    LRESULT HitTest(const SIZE& window, POINT point, bool sizeable) const;
    // A border icon's rectangle in window coordinates.
    RECT IconRect(const SIZE& window, LRESULT icon) const;

    struct TState {
        bool Active = true;
        LRESULT Hot = HTNOWHERE;
        LRESULT Pressed = HTNOWHERE;
    };
    // Paints the frame, caption and icons into the window's device context; the client area
    // is left alone.
    void Paint(HDC dc, const SIZE& window, const std::string& caption, const TSkinData* skin, const TState& state) const;

private:
    int IconSize() const { return FInsets.top - FInsets.bottom - 4; }

    bool FFramed = false;
    // The frame's thickness on each side, the caption band included in the top.
    RECT FInsets = {0, 0, 0, 0};
    std::vector<LRESULT> FIcons;
};
