#pragma once
// Drawing shared by the skinned controls: the platform's own look for what the skin cannot
// draw, and centred captions in the skin's colours.

#include <windows.h>

#include <string>

#include "Font.h"
#include "SkinData.h"

void PaintUnskinnedPanel(HDC dc, const RECT& rect, COLORREF color);
void PaintUnskinnedButton(HDC dc, const RECT& rect, bool pressed, bool enabled);
// The font a skinned control draws with: the element's when the skin gives one, else font.
TFont SkinnedFont(const TFont& font, const TSkinData* skin, const std::string& element);
// Draws text centred in rect, in the element's "textcolor" (or "disabledtextcolor"), else the
// platform's button text colours. Nothing for an empty text.
void PaintCaption(HDC dc, const RECT& rect, const std::string& text, const TFont& font, const TSkinData* skin,
                  const std::string& element, bool enabled);
