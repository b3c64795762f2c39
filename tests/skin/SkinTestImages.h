#pragma once
// Pictures for the skin tests: bitmap files written pixel by pixel, bitmaps in memory, and
// windows captured the way the user sees them.

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

// Writes a 24-bit bitmap file whose pixel (x, y) has colour(x, y).
void WriteBitmapFile(const std::string& fileName, int width, int height,
                     const std::function<COLORREF(int x, int y)>& colour);
// Writes a text file as it stands.
void WriteTextFile(const std::string& fileName, const std::string& text);
// A device-independent bitmap of one colour; the caller owns it.
HBITMAP SolidBitmap(int width, int height, COLORREF colour);

// The pixels of a window's client area, read through its own device context after it has
// painted.
class TCapture {
public:
    explicit TCapture(HWND window);
    // The whole window, frame included, through its window device context.
    static TCapture WholeWindow(HWND window);
    TCapture(HDC dc, int width, int height);
    COLORREF Pixel(int x, int y) const;
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    // Saves the capture as a bitmap file, for a person to look at.
    void Save(const std::string& fileName) const;

private:
    void Read(HDC dc);

    int FWidth = 0;
    int FHeight = 0;
    std::vector<COLORREF> FPixels;
};

// Lets a window paint everything it has pending.
void PaintNow(HWND window);
