/*
 * Turns screen areas, bitmaps and icons into TPixels by drawing them into a 32-bit top-down DIB
 * section and copying its bits with the top byte cleared. CaptureClient raises the window to
 * topmost, waits until no other window covers sampled points of its client area, repaints it, then
 * reads the screen repeatedly until two reads agree before restoring the topmost state.
 * PixelDifference compares two pixel sets channel by channel and reports the first mismatch.
 */
#include "ScreenPixels.h"

#include <cstdlib>
#include <utility>

#include "Exceptions.h"
#include "GdiObject.h"
#include "MessagePump.h"

namespace {
// A 32-bit top-down bitmap that a memory context draws into.
class TDrawingSurface {
public:
    TDrawingSurface(int width, int height) : FWidth(width), FHeight(height), FDC(CreateCompatibleDC(nullptr))
    {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = width;
        // A negative height makes the DIB top-down, so row 0 of the bits is the top row and Pixels
        // can copy them in order.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        FBitmap.Reset(CreateDIBSection(FDC, &info, DIB_RGB_COLORS, &FBits, nullptr, 0));
        // The previous bitmap is kept so the destructor can select it back before deleting the
        // context; FBitmap, destroyed after the destructor body, then frees the DIB.
        FPrevious = SelectObject(FDC, FBitmap.Get());
    }
    ~TDrawingSurface()
    {
        SelectObject(FDC, FPrevious);
        DeleteDC(FDC);
    }
    TDrawingSurface(const TDrawingSurface&) = delete;
    TDrawingSurface& operator=(const TDrawingSurface&) = delete;

    HDC DC() const { return FDC; }
    TPixels Pixels() const
    {
        // Finishes any batched GDI drawing before the bits are read directly.
        GdiFlush();
        TPixels pixels;
        pixels.Width = FWidth;
        pixels.Height = FHeight;
        const auto* bits = static_cast<const uint32_t*>(FBits);
        for (int i = 0; i < FWidth * FHeight; ++i)
            pixels.Data.push_back(bits[i] & 0x00FFFFFF);
        return pixels;
    }

private:
    int FWidth;
    int FHeight;
    HDC FDC;
    TScopedGdiObject<HBITMAP> FBitmap;
    HGDIOBJ FPrevious = nullptr;
    void* FBits = nullptr;
};

int Channel(uint32_t colour, int shift)
{
    return static_cast<int>((colour >> shift) & 0xFF);
}
} // namespace

// Copies a rectangle row by row; points past the right or bottom edge read as 0, so an overrunning
// part still has width*height pixels and shows up as a difference.
TPixels TPixels::Part(int left, int top, int width, int height) const
{
    TPixels part;
    part.Width = width;
    part.Height = height;
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x)
            part.Data.push_back(x < Width && y < Height ? At(x, y) : 0);
    return part;
}

// Whether this window, and no window of another program running beside the test, shows at
// points spread over its client area.
bool ClientUncovered(HWND window, POINT origin, const RECT& client)
{
    // Samples a 7 by 7 grid from corner to corner: for a client 300 pixels wide, the x offsets are
    // 0, 49, 99, ... 299.
    constexpr int Steps = 6;
    for (int i = 0; i <= Steps; ++i) {
        for (int j = 0; j <= Steps; ++j) {
            const POINT point = {origin.x + (client.right - 1) * i / Steps, origin.y + (client.bottom - 1) * j / Steps};
            // GetAncestor maps a control under the point to its top-level window, so the window's
            // own controls count as the window.
            if (GetAncestor(WindowFromPoint(point), GA_ROOT) != window)
                return false;
        }
    }
    return true;
}

TPixels CaptureClient(HWND window)
{
    // Above the other programs' windows for the capture, as a user who looks at it has it.
    const bool topmost = (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    RECT client = {};
    GetClientRect(window, &client);
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    // The result is not checked, so the capture goes ahead after the 5000 ms wait whatever it
    // found.
    PumpUntil([&] { return ClientUncovered(window, origin, client); }, 5000);
    // Makes the window and all its children repaint at once, so the reads below see a full fresh
    // paint.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    const auto readScreen = [&] {
        TDrawingSurface surface(client.right, client.bottom);
        HDC screen = GetDC(nullptr);
        BitBlt(surface.DC(), 0, 0, client.right, client.bottom, screen, origin.x, origin.y, SRCCOPY);
        ReleaseDC(nullptr, screen);
        return surface.Pixels();
    };
    // What the window drew reaches the screen some time later, more so on a loaded machine: read
    // until two reads in a row agree.
    PumpFor(200);
    TPixels pixels = readScreen();
    // At most 31 reads after the first 200 ms pump, 100 ms apart (about 3.2 s in all); if no two
    // in a row agree, the last read is returned.
    for (int attempt = 0; attempt < 30; ++attempt) {
        PumpFor(100);
        TPixels again = readScreen();
        const bool settled = again.Data == pixels.Data;
        pixels = std::move(again);
        if (settled)
            break;
    }
    // Only a window that was not topmost before is lowered again; an originally topmost one is
    // left as it was.
    if (!topmost)
        SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return pixels;
}

TPixels BitmapPixels(HBITMAP bitmap)
{
    BITMAP info = {};
    GetObjectA(bitmap, sizeof(info), &info);
    // The bitmap's own width and height size the surface, and BitBlt converts its contents into
    // the 32-bit layout.
    TDrawingSurface surface(info.bmWidth, info.bmHeight);
    HDC source = CreateCompatibleDC(nullptr);
    const HGDIOBJ previous = SelectObject(source, bitmap);
    BitBlt(surface.DC(), 0, 0, info.bmWidth, info.bmHeight, source, 0, 0, SRCCOPY);
    SelectObject(source, previous);
    DeleteDC(source);
    return surface.Pixels();
}

TPixels IconPixels(HICON icon, int size, COLORREF background)
{
    TDrawingSurface surface(size, size);
    TScopedGdiObject<HBRUSH> brush(CreateSolidBrush(background));
    RECT area = {0, 0, size, size};
    FillRect(surface.DC(), &area, brush.Get());
    // DI_NORMAL draws through the icon's mask, so its transparent parts show the background filled
    // above.
    DrawIconEx(surface.DC(), 0, 0, icon, size, size, 0, nullptr, DI_NORMAL);
    return surface.Pixels();
}

std::string PixelDifference(const TPixels& actual, const TPixels& expected, int tolerance)
{
    // Sizes are compared first, since At would index across rows when the sizes differ.
    if (actual.Width != expected.Width || actual.Height != expected.Height)
        return Format("size %dx%d, expected %dx%d", actual.Width, actual.Height, expected.Width, expected.Height);
    for (int y = 0; y < actual.Height; ++y) {
        for (int x = 0; x < actual.Width; ++x) {
            const uint32_t a = actual.At(x, y);
            const uint32_t e = expected.At(x, y);
            // Blue, green and red are at shifts 0, 8 and 16; with tolerance 8, 0x808080 against
            // 0x888888 passes, while against 0x898989 it fails on the first channel.
            for (const int shift : {0, 8, 16}) {
                if (std::abs(Channel(a, shift) - Channel(e, shift)) > tolerance)
                    return Format("pixel %d,%d is %06X, expected %06X", x, y, a, e);
            }
        }
    }
    return std::string();
}
