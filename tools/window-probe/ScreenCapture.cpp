/*
 * Copies a rectangle of the virtual desktop, which spans every monitor, into a memory bitmap and
 * writes it as an uncompressed 24-bit BMP file. The area is first clipped to the desktop. The
 * screen is then blitted into a compatible bitmap, and the bitmap is taken out of the memory DC
 * before GetDIBits reads its rows. The two headers and the pixel rows are written last, in file
 * order. Two small holders free the device context and restore the previous selection on every
 * return path.
 */
#include "ScreenCapture.h"

#include <vector>

#include "GdiObject.h"
#include "Handle.h"

namespace {
// Ownership of a device context made by CreateDC or CreateCompatibleDC.
class TScopedDc {
public:
    explicit TScopedDc(HDC dc) : FDc(dc) {}
    ~TScopedDc()
    {
        // Skips the delete when creation failed, so a holder can be built straight from a failed
        // CreateDC or CreateCompatibleDC result.
        if (FDc != nullptr)
            DeleteDC(FDc);
    }
    TScopedDc(const TScopedDc&) = delete;
    TScopedDc& operator=(const TScopedDc&) = delete;
    HDC Get() const { return FDc; }

private:
    HDC FDc;
};

// Selects an object into a device context and puts the previous one back.
class TSelection {
public:
    // FPrevious keeps what SelectObject returned, so the destructor puts the DC back as it found
    // it.
    TSelection(HDC dc, HGDIOBJ object) : FDc(dc), FPrevious(SelectObject(dc, object)) {}
    ~TSelection() { SelectObject(FDc, FPrevious); }
    TSelection(const TSelection&) = delete;
    TSelection& operator=(const TSelection&) = delete;

private:
    HDC FDc;
    HGDIOBJ FPrevious;
};

RECT DesktopArea()
{
    // The virtual screen starts at negative coordinates when a monitor lies left of or above the
    // primary one, so the origin comes from the metrics rather than 0.
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    return {left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN), top + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

bool WriteAll(HANDLE file, const void* data, size_t size)
{
    DWORD written = 0;
    // A short write counts as a failure, not only an error return.
    return WriteFile(file, data, static_cast<DWORD>(size), &written, nullptr) && written == size;
}
} // namespace

bool SaveScreenArea(const RECT& area, const std::string& fileName)
{
    const RECT desktop = DesktopArea();
    RECT visible;
    // An area wholly off the desktop has an empty intersection, and no file is written.
    if (!IntersectRect(&visible, &area, &desktop))
        return false;
    const int width = visible.right - visible.left;
    const int height = visible.bottom - visible.top;

    // The whole desktop, every monitor.
    const TScopedDc screen(CreateDCA("DISPLAY", nullptr, nullptr, nullptr));
    const TScopedDc memory(CreateCompatibleDC(screen.Get()));
    const TScopedGdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(screen.Get(), width, height));
    // Checked only after all three are made. The DC holders skip null handles, so an early return
    // releases whatever did get created.
    if (screen.Get() == nullptr || memory.Get() == nullptr || bitmap.Get() == nullptr)
        return false;
    {
        const TSelection selection(memory.Get(), bitmap.Get());
        // CAPTUREBLT makes the copy include layered windows, as the user sees them.
        if (!BitBlt(memory.Get(), 0, 0, width, height, screen.Get(), visible.left, visible.top, SRCCOPY | CAPTUREBLT))
            return false;
    }

    BITMAPINFOHEADER header = {};
    header.biSize = sizeof(header);
    header.biWidth = width;
    header.biHeight = height; // bottom-up rows, as BMP files keep them
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    // Each row is padded to a multiple of 4 bytes: a width of 10 needs 30 bytes and gets 32.
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
    std::vector<BYTE> pixels(stride * static_cast<size_t>(height));
    if (GetDIBits(memory.Get(), bitmap.Get(), 0, static_cast<UINT>(height), pixels.data(),
                  reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS) != height)
        return false;

    BITMAPFILEHEADER fileHeader = {};
    fileHeader.bfType = 0x4D42; // "BM"
    fileHeader.bfOffBits = sizeof(fileHeader) + sizeof(header);
    // bfSize counts both headers plus the padded rows.
    fileHeader.bfSize = static_cast<DWORD>(fileHeader.bfOffBits + pixels.size());
    const TScopedHandle file(
        CreateFileA(fileName.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    return file.IsValid() && WriteAll(file.Get(), &fileHeader, sizeof(fileHeader))
        && WriteAll(file.Get(), &header, sizeof(header)) && WriteAll(file.Get(), pixels.data(), pixels.size());
}
