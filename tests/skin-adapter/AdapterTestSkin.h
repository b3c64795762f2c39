#pragma once
// A skin of plain colours for the adapter's pictures, so that every pixel a test reads tells
// which picture and which state drew it.

#include <windows.h>

#include <string>

namespace AdapterSkin {
const COLORREF ButtonNormal = RGB(0x20, 0x40, 0x60);
const COLORREF ButtonHot = RGB(0x30, 0x60, 0x90);
const COLORREF ButtonPressed = RGB(0x40, 0x80, 0xC0);
const COLORREF ButtonDisabled = RGB(0x50, 0x50, 0x50);
const COLORREF CheckNormal = RGB(0xA0, 0x10, 0x10);
const COLORREF CheckHot = RGB(0xB0, 0x20, 0x20);
const COLORREF CheckedNormal = RGB(0x10, 0xA0, 0x10);
const COLORREF RadioNormal = RGB(0x10, 0x10, 0xA0);
const COLORREF RadioChecked = RGB(0x10, 0xA0, 0xA0);
const COLORREF EditNormal = RGB(0xE0, 0x80, 0x00);
const COLORREF EditHot = RGB(0xF0, 0xA0, 0x00);
const COLORREF EditDisabled = RGB(0x70, 0x70, 0x30);
const COLORREF Panel = RGB(0xC8, 0xD0, 0x30);
const COLORREF ScrollTrack = RGB(0x60, 0x00, 0x60);
const COLORREF ScrollThumb = RGB(0x90, 0x00, 0x90);
const COLORREF ScrollThumbPressed = RGB(0xC0, 0x00, 0xC0);
const COLORREF ScrollUp = RGB(0x00, 0x60, 0x60);
const COLORREF ScrollDown = RGB(0x00, 0x90, 0x90);
const COLORREF ScrollDownHot = RGB(0x00, 0xB0, 0xB0);
const COLORREF ScrollDownPressed = RGB(0x00, 0xD0, 0xD0);
const COLORREF ListNormal = RGB(0xD0, 0xE0, 0xF0);
const COLORREF ListHot = RGB(0xB0, 0xC8, 0xE8);
const COLORREF ListDisabled = RGB(0x90, 0x98, 0xA0);
const COLORREF TabNormal = RGB(0x80, 0x40, 0x00);
const COLORREF TabHot = RGB(0xA0, 0x50, 0x00);
const COLORREF TabPressed = RGB(0xC0, 0x60, 0x00);
const COLORREF TabDisabled = RGB(0x60, 0x60, 0x40);

// Writes skin.ini and its bitmap into folder (with a trailing backslash); answers the skin
// file's path.
std::string Write(const std::string& folder);
} // namespace AdapterSkin
