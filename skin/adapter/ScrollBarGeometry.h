#pragma once
// Where a window's own scroll bars and their parts are, in the window's coordinates, as the
// platform reports them. The platform call is looked up at run time: without it no bar shows.

#include <windows.h>

struct TScrollBarGeometry {
    bool Visible = false;
    bool Disabled = false;
    RECT Bar = {};
    // Up or left arrow, down or right arrow.
    RECT Arrow1 = {};
    RECT Arrow2 = {};
    RECT Track = {};
    RECT Thumb = {};
};

// The parts of the vertical (OBJID_VSCROLL) or horizontal (OBJID_HSCROLL) bar of window.
TScrollBarGeometry ScrollBarGeometry(HWND window, bool vertical);
// Whether the platform can say where scroll bars are.
bool CanMeasureScrollBars();
