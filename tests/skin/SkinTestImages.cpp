/*
 * Builds pictures for the skin tests and reads back what windows show. BitmapBytes turns a colour
 * callback into a bottom-up 24-bit BMP; WriteBitmapFile and TCapture::Save both write through it.
 * SolidBitmap and TCapture::Read share TopDownInfo's 32-bit top-down layout, so DWORD index y *
 * width + x is pixel (x, y) with no row flipping. A capture calls PaintNow first, copies the
 * window's device context into a DIB section, and keeps the pixels as COLORREFs for Pixel to look
 * up.
 */
#include "SkinTestImages.h"

#include <fstream>

#include "MessagePump.h"

namespace {
// BMP fields are little-endian, so the low byte goes first.
void Put16(std::string& bytes, uint16_t value)
{
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>(value >> 8);
}

void Put32(std::string& bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Each row is padded to a multiple of 4 bytes: width 26 gives 78 bytes, rounded up to 80. Pixel
// data starts at 54, after the 14-byte file header and the 40-byte info header.
std::string BitmapBytes(int width, int height, const std::function<COLORREF(int, int)>& colour)
{
    const int stride = (width * 3 + 3) / 4 * 4;
    std::string bytes = "BM";
    Put32(bytes, static_cast<uint32_t>(54 + stride * height));
    // The two reserved 16-bit fields, written as one zero DWORD.
    Put32(bytes, 0);
    Put32(bytes, 54);
    // Info header size, then width and height; the positive height marks the picture as bottom-up.
    Put32(bytes, 40);
    Put32(bytes, static_cast<uint32_t>(width));
    Put32(bytes, static_cast<uint32_t>(height));
    Put16(bytes, 1);
    Put16(bytes, 24);
    // Compression (none), image size, both resolutions and both colour counts, all zero.
    for (int i = 0; i < 6; ++i)
        Put32(bytes, 0);
    // Bottom-up storage means the first row in the file is y = height - 1. Each pixel is stored
    // blue, green, red.
    for (int y = height - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < width; ++x) {
            const COLORREF c = colour(x, y);
            row += static_cast<char>(GetBValue(c));
            row += static_cast<char>(GetGValue(c));
            row += static_cast<char>(GetRValue(c));
        }
        // Pads the row out to the stride with zero bytes.
        row.resize(static_cast<size_t>(stride), '\0');
        bytes += row;
    }
    return bytes;
}
// A 32-bit picture stored top row first: pixel (x, y) is DWORD y * width + x, $00RRGGBB.
BITMAPINFO TopDownInfo(int width, int height)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    // A negative height makes the DIB top-down, which gives the index layout described above.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    return info;
}
} // namespace

void WriteTextFile(const std::string& fileName, const std::string& text)
{
    // Binary mode, so "\r\n" in text is written as given and not doubled.
    std::ofstream(fileName, std::ios::binary) << text;
}

void WriteBitmapFile(const std::string& fileName, int width, int height,
                     const std::function<COLORREF(int x, int y)>& colour)
{
    WriteTextFile(fileName, BitmapBytes(width, height, colour));
}

HBITMAP SolidBitmap(int width, int height, COLORREF colour)
{
    const BITMAPINFO info = TopDownInfo(width, height);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    auto* pixels = static_cast<DWORD*>(bits);
    for (int i = 0; i < width * height; ++i)
        pixels[i] = (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
    return bitmap;
}

TCapture::TCapture(HWND window)
{
    // Paints pending updates first, so the capture shows what the user would see.
    PaintNow(window);
    RECT client;
    GetClientRect(window, &client);
    // A client rectangle starts at 0,0, so its right and bottom are the width and height.
    FWidth = client.right;
    FHeight = client.bottom;
    HDC dc = GetDC(window);
    Read(dc);
    ReleaseDC(window, dc);
}

TCapture TCapture::WholeWindow(HWND window)
{
    PaintNow(window);
    RECT rect;
    GetWindowRect(window, &rect);
    HDC dc = GetWindowDC(window);
    // The window device context starts at the window's top-left corner, frame included, so the
    // size comes from the window rectangle.
    TCapture capture(dc, rect.right - rect.left, rect.bottom - rect.top);
    ReleaseDC(window, dc);
    return capture;
}

TCapture::TCapture(HDC dc, int width, int height) : FWidth(width), FHeight(height)
{
    Read(dc);
}

void TCapture::Read(HDC dc)
{
    const BITMAPINFO info = TopDownInfo(FWidth, FHeight);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, bitmap);
    // Copies the window's pixels into the DIB section selected into the memory context; GdiFlush
    // makes sure the copy is done before the bits are read.
    BitBlt(memory, 0, 0, FWidth, FHeight, dc, 0, 0, SRCCOPY);
    GdiFlush();
    const auto* pixels = static_cast<const DWORD*>(bits);
    FPixels.resize(static_cast<size_t>(FWidth * FHeight));
    for (size_t i = 0; i < FPixels.size(); ++i)
        FPixels[i] = RGB((pixels[i] >> 16) & 0xFF, (pixels[i] >> 8) & 0xFF, pixels[i] & 0xFF);
    // The old object is selected back first, so the bitmap is no longer selected into a context
    // when it is deleted.
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(bitmap);
}

COLORREF TCapture::Pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= FWidth || y >= FHeight)
        return CLR_INVALID;
    return FPixels[static_cast<size_t>(y * FWidth + x)];
}

void TCapture::Save(const std::string& fileName) const
{
    WriteBitmapFile(fileName, FWidth, FHeight, [this](int x, int y) { return Pixel(x, y); });
}

void PaintNow(HWND window)
{
    // RDW_FRAME includes the non-client frame, RDW_ALLCHILDREN the child windows, and
    // RDW_UPDATENOW makes the painting happen before RedrawWindow returns.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpFor(50);
}
