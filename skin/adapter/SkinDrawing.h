#pragma once
// Drawing helpers the subclasses share: off-screen painting, the parent's background, texts
// in the control's font, and the skin picture state of a control.

#include <windows.h>

#include <string>

#include "GdiObject.h"

class TControl;
class TSkinData;
struct TSkinPicture;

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

// The colour in the middle of an element's area (the fill inside its edges), or fallback when
// the skin has no such picture.
COLORREF PictureColor(const TSkinData& skin, const std::string& element, const std::string& area, COLORREF fallback);

// The area of a picture's part for its state ("thumb.pressed", "down.hot"), falling back to the
// part's plain area when the picture has no such state.
std::string PartArea(const TSkinPicture& picture, const std::string& part, bool pressed, bool hot);

// Draws an element over a window's edge, on its window device context: the window's rectangle
// less its client area, which keeps what the window drew there.
void DrawWindowEdge(HWND window, HDC dc, const TSkinData& skin, const std::string& element, const std::string& area);

// Draws an element's area over the window's client area with the window's text centred on it.
void DrawFace(HWND window, HDC dc, const TSkinData& skin, const std::string& element, const std::string& area);

// Gives a control the size of an element's picture, when the skin has it.
void FitToPicture(TControl& control, const TSkinData& skin, const std::string& element);

// A solid brush kept for one colour at a time, for the answers to a control's colour requests.
class TColourBrush {
public:
    HBRUSH Get(COLORREF colour);

private:
    TScopedGdiObject<HBRUSH> FBrush;
    COLORREF FColour = 0;
};

// Sets a text field's colours from an element (its fill, its text colour) on the field's
// device context; answers the brush its background is painted with.
HBRUSH FieldColours(HDC dc, const TSkinData& skin, const std::string& element, bool enabled, TColourBrush& brush);
