#pragma once
// Pixels as the user sees them: a part of the screen, a bitmap or an icon drawn on a
// background, as 0x00RRGGBB values row by row, and their comparison.

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

struct TPixels {
    int Width = 0;
    int Height = 0;
    std::vector<uint32_t> Data;

    uint32_t At(int x, int y) const { return Data[static_cast<size_t>(y * Width + x)]; }
    TPixels Part(int left, int top, int width, int height) const;
};

// The window's client area as the screen shows it, after the window has painted, raised above
// the windows of other programs that run beside the test.
TPixels CaptureClient(HWND window);
TPixels BitmapPixels(HBITMAP bitmap);
// The icon drawn at its own size on a plain background.
TPixels IconPixels(HICON icon, int size, COLORREF background);

// Empty when the two agree within a tolerance per colour channel; otherwise where they first
// differ.
std::string PixelDifference(const TPixels& actual, const TPixels& expected, int tolerance = 8);
