/*
 * Draws what skinned controls need when the skin cannot help, in the platform's panel and button
 * look, and draws captions in the skin element's font and colour. Each of these looks up the
 * element only when a skin is given and falls back to system values otherwise.
 */
#include "SkinPaint.h"

#include "GdiObject.h"

void PaintUnskinnedPanel(HDC dc, const RECT& rect, COLORREF color)
{
    TScopedGdiObject<HBRUSH> brush(CreateSolidBrush(color));
    FillRect(dc, &rect, brush.Get());
    RECT edge = rect;
    DrawEdge(dc, &edge, BDR_RAISEDINNER, BF_RECT);
}

void PaintUnskinnedButton(HDC dc, const RECT& rect, bool pressed, bool enabled)
{
    RECT face = rect;
    DrawFrameControl(dc, &face, DFC_BUTTON,
                     DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0) | (enabled ? 0 : DFCS_INACTIVE));
}

// Only the face name, height, bold and italic come from the skin; every other field of font is
// kept.
TFont SkinnedFont(const TFont& font, const TSkinData* skin, const std::string& element)
{
    const TSkinFont* skinFont = skin != nullptr ? skin->ElementFont(element) : nullptr;
    if (skinFont == nullptr)
        return font;
    TFont result = font;
    result.Name = skinFont->Name;
    result.Height = skinFont->Height;
    result.Bold = skinFont->Bold;
    result.Italic = skinFont->Italic;
    return result;
}

void PaintCaption(HDC dc, const RECT& rect, const std::string& text, const TFont& font, const TSkinData* skin,
                  const std::string& element, bool enabled)
{
    if (text.empty())
        return;
    // The system colour is both the result without a skin and the fallback passed to ElementColor.
    const COLORREF system = GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    COLORREF color = system;
    if (skin != nullptr)
        color = skin->ElementColor(element, enabled ? "textcolor" : "disabledtextcolor", system);
    TScopedFont gdiFont(SkinnedFont(font, skin, element));
    HGDIOBJ old = SelectObject(dc, gdiFont.Get());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, color);
    RECT area = rect;
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &area,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    // The old font goes back into the device context before gdiFont leaves scope.
    SelectObject(dc, old);
}
