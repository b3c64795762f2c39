/*
 * Measures and paints a skinned frame for a form with a caption. The constructor takes the frame's
 * insets from the style the platform would use. ClientRect, IconRect and HitTest use those insets
 * to place the client area, the caption band, the borders and the border icons in window
 * coordinates. Paint draws them from the skin's "caption" and button elements, falling back to
 * system colours and glyphs. FInsets.bottom also serves as the width of the thin border above the
 * caption band.
 */
#include "SkinFrame.h"

#include "GdiObject.h"
#include "SkinPaint.h"

namespace {
const char* IconElement(LRESULT icon)
{
    // Any code other than close or maximize counts as minimize.
    return icon == HTCLOSE ? "closebutton" : icon == HTMAXBUTTON ? "maximizebutton" : "minimizebutton";
}

UINT IconGlyph(LRESULT icon)
{
    return icon == HTCLOSE ? DFCS_CAPTIONCLOSE : icon == HTMAXBUTTON ? DFCS_CAPTIONMAX : DFCS_CAPTIONMIN;
}

void ExcludeClient(HDC dc, const RECT& client)
{
    ExcludeClipRect(dc, client.left, client.top, client.right, client.bottom);
}
} // namespace

TSkinFrame::TSkinFrame(DWORD style, DWORD exStyle) : FFramed((style & WS_CAPTION) == WS_CAPTION)
{
    if (!FFramed)
        return;
    RECT frame = {0, 0, 0, 0};
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    // AdjustWindowRectEx grows the empty rectangle outward, so its left and top come out negative
    // and are negated into inset widths.
    FInsets = RECT{-frame.left, -frame.top, frame.right, frame.bottom};
}

RECT TSkinFrame::ClientRect(const RECT& window) const
{
    return RECT{window.left + FInsets.left, window.top + FInsets.top, window.right - FInsets.right,
                window.bottom - FInsets.bottom};
}

RECT TSkinFrame::IconRect(const SIZE& window, LRESULT icon) const
{
    const int size = IconSize();
    // Icons sit 2 pixels below the top border and run leftward from the right border in FIcons
    // order, 2 pixels apart: in a window 400 wide with a right inset of 8 and an icon size of 18,
    // the first spans 372 to 390 and the second 352 to 370. An icon that is not shown gets an
    // empty rectangle.
    const int top = FInsets.bottom + 2;
    int right = window.cx - FInsets.right - 2;
    for (const LRESULT shown : FIcons) {
        if (shown == icon)
            return RECT{right - size, top, right, top + size};
        right -= size + 2;
    }
    return RECT{0, 0, 0, 0};
}

LRESULT TSkinFrame::HitTest(const SIZE& window, POINT point, bool sizeable) const
{
    // Icons are tested before the client area and the borders, so they win where they overlap.
    for (const LRESULT icon : FIcons) {
        const RECT rect = IconRect(window, icon);
        if (PtInRect(&rect, point))
            return icon;
    }
    const RECT whole = {0, 0, window.cx, window.cy};
    const RECT client = ClientRect(whole);
    if (PtInRect(&client, point))
        return HTCLIENT;
    const bool left = point.x < FInsets.left;
    const bool right = point.x >= window.cx - FInsets.right;
    const bool top = point.y < FInsets.bottom;
    const bool bottom = point.y >= window.cy - FInsets.bottom;
    if (sizeable && (left || right || top || bottom)) {
        if (top)
            return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
        if (bottom)
            return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
        return left ? HTLEFT : HTRIGHT;
    }
    // Inside the frame but off its borders lies the caption band, and HTCAPTION lets the user drag
    // the form by it; borders of a form that is not sizeable answer HTBORDER.
    if (!left && !right && !top && !bottom)
        return HTCAPTION;
    return HTBORDER;
}

void TSkinFrame::Paint(HDC dc, const SIZE& window, const std::string& caption, const TSkinData* skin,
                       const TState& state) const
{
    const RECT whole = {0, 0, window.cx, window.cy};
    const int saved = SaveDC(dc);
    // Excluding the client keeps the frame painting off the form's content; RestoreDC undoes that
    // clip at the end.
    ExcludeClient(dc, ClientRect(whole));
    // The caption's element is the whole frame: the band and the thin borders around the client.
    const char* frameState = state.Active ? "normal" : "disabled";
    if (skin == nullptr || !skin->DrawElement(dc, whole, "caption", frameState))
        FillRect(dc, &whole, GetSysColorBrush(state.Active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    RECT text = {FInsets.left + 6, FInsets.bottom, window.cx - FInsets.right, FInsets.top};
    // The caption text stops 4 pixels left of the leftmost icon, which is the last one in FIcons.
    if (!FIcons.empty())
        text.right = IconRect(window, FIcons.back()).left - 4;
    TFont font;
    font.Bold = true;
    TScopedFont gdiFont(SkinnedFont(font, skin, "caption"));
    HGDIOBJ old = SelectObject(dc, gdiFont.Get());
    const COLORREF system = GetSysColor(state.Active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT);
    SetTextColor(dc, skin != nullptr ? skin->ElementColor("caption", "textcolor", system) : system);
    SetBkMode(dc, TRANSPARENT);
    DrawTextA(dc, caption.c_str(), static_cast<int>(caption.size()), &text,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    // The previous font is selected back before gdiFont goes out of scope.
    SelectObject(dc, old);
    for (const LRESULT icon : FIcons) {
        RECT rect = IconRect(window, icon);
        // Pressed takes precedence over hot.
        const char* iconState = state.Pressed == icon ? "pressed" : state.Hot == icon ? "hot" : "normal";
        if (skin == nullptr || !skin->DrawElement(dc, rect, IconElement(icon), iconState))
            DrawFrameControl(dc, &rect, DFC_CAPTION, IconGlyph(icon) | (state.Pressed == icon ? DFCS_PUSHED : 0));
    }
    RestoreDC(dc, saved);
}
