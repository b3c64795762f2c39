#pragma once
// Colours: an RGB value ($00BBGGRR) or one of the platform's system colours, which follow the
// user's scheme; clDefault leaves a control's own colour.

#include <windows.h>

#include <cstdint>

#include "FormDesign.h"

using TColor = uint32_t;

constexpr TColor clDefault = 0x20000000;
constexpr TColor clSystemColor = 0xFF000000;

COLORREF ColorToRGB(TColor color);
// A colour name ("clBlack", "clBtnFace", ...) or an integer; raises EReadError for others.
TColor DesignColor(const TDesignProperty& property);
