/*
 * Helpers that subclasses use to paint from skin data. They cover a flicker-free memory canvas,
 * the parent's background, window text in the window's font, and choosing picture areas by state.
 * They also cover sampling a picture's colour, drawing a window's frame or face, and caching one
 * solid brush.
 */
#include "SkinDrawing.h"

#include <vector>

#include "Control.h"
#include "SkinData.h"

// The bitmap is only as big as rect. Moving the memory DC's origin to rect's corner lets callers
// draw in the target's coordinates.
TMemoryCanvas::TMemoryCanvas(HDC target, const RECT& rect)
    : FTarget(target), FRect(rect), FDC(CreateCompatibleDC(target)),
      FBitmap(CreateCompatibleBitmap(target, rect.right - rect.left, rect.bottom - rect.top)),
      FOldBitmap(SelectObject(FDC, FBitmap.Get()))
{
    SetWindowOrgEx(FDC, rect.left, rect.top, nullptr);
}

TMemoryCanvas::~TMemoryCanvas()
{
    // The bitmap is copied back to rect on the target while it is still selected, before the DC is
    // deleted.
    BitBlt(FTarget, FRect.left, FRect.top, FRect.right - FRect.left, FRect.bottom - FRect.top, FDC, FRect.left,
           FRect.top, SRCCOPY);
    SelectObject(FDC, FOldBitmap);
    DeleteDC(FDC);
}

void FillParentBackground(HWND window, HDC dc, const RECT& rect)
{
    const HWND parent = GetParent(window);
    // The parent is asked for its static-control brush. Without a parent, or with a null reply,
    // the button face colour is used.
    auto brush = reinterpret_cast<HBRUSH>(
        parent != nullptr ? SendMessageA(parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                         reinterpret_cast<LPARAM>(window))
                          : 0);
    FillRect(dc, &rect, brush != nullptr ? brush : GetSysColorBrush(COLOR_BTNFACE));
}

std::string WindowText(HWND window)
{
    // One extra character makes room for the terminator. A zero or negative result gives an empty
    // string.
    std::vector<char> text(static_cast<size_t>(GetWindowTextLengthA(window)) + 1);
    const int length = GetWindowTextA(window, text.data(), static_cast<int>(text.size()));
    return std::string(text.data(), static_cast<size_t>(length > 0 ? length : 0));
}

void DrawWindowText(HWND window, HDC dc, const std::string& text, RECT rect, UINT format, COLORREF colour)
{
    if (text.empty())
        return;
    // The first call measures the wide length and the second converts. Passing wideLength to
    // DrawTextW means no terminator is needed.
    const int wideLength = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::vector<wchar_t> wide(static_cast<size_t>(wideLength) + 1);
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), wideLength);
    const auto font = reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0));
    // The window's own font is used when it has one. Font, background mode and text colour are all
    // restored afterwards.
    const HGDIOBJ oldFont = font != nullptr ? SelectObject(dc, font) : nullptr;
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColour = SetTextColor(dc, colour);
    DrawTextW(dc, wide.data(), wideLength, &rect, format);
    SetTextColor(dc, oldColour);
    SetBkMode(dc, oldMode);
    if (oldFont != nullptr)
        SelectObject(dc, oldFont);
}

// Disabled wins over pressed, and pressed over hot.
std::string StateArea(bool enabled, bool pressed, bool hot)
{
    if (!enabled)
        return "disabled";
    if (pressed)
        return "pressed";
    return hot ? "hot" : "normal";
}

SIZE PictureSize(const TSkinData& skin, const std::string& element)
{
    const TSkinPicture* picture = skin.Picture(element);
    // No picture gives 0 by 0, which FitToPicture takes as nothing to fit.
    if (picture == nullptr)
        return {0, 0};
    const TSkinRect& normal = picture->Element->Areas.at("normal");
    return {normal.Width, normal.Height};
}

COLORREF ElementTextColor(const TSkinData& skin, const std::string& element, bool enabled)
{
    const COLORREF normal = skin.ElementColor(element, "textcolor", GetSysColor(COLOR_BTNTEXT));
    return enabled ? normal : skin.ElementColor(element, "disabledtextcolor", GetSysColor(COLOR_GRAYTEXT));
}

COLORREF PictureColor(const TSkinData& skin, const std::string& element, const std::string& area, COLORREF fallback)
{
    const TSkinPicture* picture = skin.Picture(element);
    if (picture == nullptr)
        return fallback;
    const auto found = picture->Element->Areas.find(area);
    const TSkinRect& rect = found != picture->Element->Areas.end() ? found->second : picture->Element->Areas.at("normal");
    const HDC memory = CreateCompatibleDC(nullptr);
    const HGDIOBJ old = SelectObject(memory, picture->Bitmap);
    // The centre pixel of the area stands for its colour. An area with Left 10 and Width 20 is
    // sampled at x 20. A missing area falls back to "normal", and an invalid read falls back to
    // fallback.
    const COLORREF colour = GetPixel(memory, rect.Left + rect.Width / 2, rect.Top + rect.Height / 2);
    SelectObject(memory, old);
    DeleteDC(memory);
    return colour == CLR_INVALID ? fallback : colour;
}

std::string PartArea(const TSkinPicture& picture, const std::string& part, bool pressed, bool hot)
{
    // A pressed variant is preferred over a hot one. For example, a pressed "thumb" uses
    // "thumb.pressed" when the picture has it, and otherwise plain "thumb".
    if (pressed && picture.HasArea(part + ".pressed"))
        return part + ".pressed";
    if (hot && picture.HasArea(part + ".hot"))
        return part + ".hot";
    return part;
}

void DrawWindowEdge(HWND window, HDC dc, const TSkinData& skin, const std::string& element, const std::string& area)
{
    RECT bounds;
    GetWindowRect(window, &bounds);
    RECT client;
    GetClientRect(window, &client);
    // The client rectangle is moved from window space to screen space, then made relative to the
    // window's corner like bounds. Excluding it from the clip leaves only the non-client edge to
    // be drawn.
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    OffsetRect(&client, -bounds.left, -bounds.top);
    OffsetRect(&bounds, -bounds.left, -bounds.top);
    const int saved = SaveDC(dc);
    ExcludeClipRect(dc, client.left, client.top, client.right, client.bottom);
    skin.DrawElement(dc, bounds, element, area);
    RestoreDC(dc, saved);
}

void DrawFace(HWND window, HDC dc, const TSkinData& skin, const std::string& element, const std::string& area)
{
    RECT rect;
    GetClientRect(window, &rect);
    skin.DrawElement(dc, rect, element, area);
    const bool enabled = IsWindowEnabled(window) != FALSE;
    DrawWindowText(window, dc, WindowText(window), rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE,
                   ElementTextColor(skin, element, enabled));
}

void FitToPicture(TControl& control, const TSkinData& skin, const std::string& element)
{
    const SIZE size = PictureSize(skin, element);
    // Only a positive width resizes the control, and its position is kept.
    if (size.cx > 0)
        control.SetBounds(control.Left(), control.Top(), size.cx, size.cy);
}

HBRUSH TColourBrush::Get(COLORREF colour)
{
    // A new brush is made only when none exists or the colour changes. Reset replaces the one
    // held.
    if (FBrush.Get() == nullptr || colour != FColour) {
        FBrush.Reset(CreateSolidBrush(colour));
        FColour = colour;
    }
    return FBrush.Get();
}

HBRUSH FieldColours(HDC dc, const TSkinData& skin, const std::string& element, bool enabled, TColourBrush& brush)
{
    // The field fill is sampled from the picture's normal or disabled area, with the window colour
    // as the fallback. The returned brush paints with that same fill colour.
    const COLORREF fill = PictureColor(skin, element, enabled ? "normal" : "disabled", GetSysColor(COLOR_WINDOW));
    SetTextColor(dc, ElementTextColor(skin, element, enabled));
    SetBkColor(dc, fill);
    return brush.Get(fill);
}
