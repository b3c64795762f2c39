#pragma once
// A small skin of plain colours written into a scratch folder, so that every pixel a test
// reads can be told apart.

#include <windows.h>

#include <string>

namespace TestSkin {
const COLORREF Form = RGB(0x10, 0x20, 0x30);
// The caption strip's nine-grid: one top row, a stretching middle, one bottom row.
const COLORREF CaptionTop = RGB(0xFF, 0x00, 0x00);
const COLORREF CaptionMiddle = RGB(0x00, 0x80, 0x00);
const COLORREF CaptionBottom = RGB(0x00, 0x00, 0xFF);
const COLORREF ButtonNormal = RGB(0x40, 0x40, 0x40);
const COLORREF ButtonHot = RGB(0x80, 0x80, 0x80);
const COLORREF ButtonPressed = RGB(0xC0, 0xC0, 0xC0);
const COLORREF FrameCaption = RGB(0x30, 0x10, 0x50);
const COLORREF CloseNormal = RGB(0x50, 0x00, 0x00);
const COLORREF CloseHot = RGB(0xA0, 0x00, 0x00);
const COLORREF ClosePressed = RGB(0xF0, 0x00, 0x00);
const COLORREF ItemNormal = RGB(0xF0, 0xF0, 0xE0);
const COLORREF ItemHot = RGB(0x20, 0xA0, 0x80);

// Writes skin.ini and its bitmaps into folder (with a trailing backslash); answers the skin
// file's path. extra is appended to skin.ini.
std::string Write(const std::string& folder, const std::string& extra = "");
} // namespace TestSkin
