#pragma once
// Drawing helpers the subclasses share: off-screen painting, the parent's background, texts
// in the control's font, and the skin picture state of a control.

#include <windows.h>

#include <string>

#include "GdiObject.h"

class TSkinData;

// An off-screen copy of a device context's area, copied back when it goes.
class TMemoryCanvas {
public:
    TMemoryCanvas(HDC target, const RECT& rect);
    ~TMemoryCanvas();
    TMemoryCanvas(const TMemoryCanvas&) = delete;
    TMemoryCanvas& operator=(const TMemoryCanvas&) = delete;

    HDC DC() const { return FDC; }

private:
    HDC FTarget;
    RECT FRect;
    HDC FDC;
    TScopedGdiObject<HBITMAP> FBitmap;
    HGDIOBJ FOldBitmap;
};

// Fills rect with the background the parent gives the window (its WM_CTLCOLORSTATIC brush),
// or the button face colour when it gives none.
void FillParentBackground(HWND window, HDC dc, const RECT& rect);

// Draws a window's text in its own font with a transparent background, as wide characters so
// that the system code page's texts keep their glyphs.
void DrawWindowText(HWND window, HDC dc, const std::string& text, RECT rect, UINT format, COLORREF colour);

// The window's text in the system code page.
std::string WindowText(HWND window);

// The picture area for a control's state: "disabled", "pressed", "hot" or "normal".
std::string StateArea(bool enabled, bool pressed, bool hot);

// The size of an element's "normal" area, or {0, 0} when the skin has no such picture.
SIZE PictureSize(const TSkinData& skin, const std::string& element);

// The text colour of an element for a control's state.
COLORREF ElementTextColor(const TSkinData& skin, const std::string& element, bool enabled);
