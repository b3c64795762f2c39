#include "SkinDrawing.h"

#include <vector>

#include "SkinData.h"

TMemoryCanvas::TMemoryCanvas(HDC target, const RECT& rect)
    : FTarget(target), FRect(rect), FDC(CreateCompatibleDC(target)),
      FBitmap(CreateCompatibleBitmap(target, rect.right - rect.left, rect.bottom - rect.top)),
      FOldBitmap(SelectObject(FDC, FBitmap.Get()))
{
    SetWindowOrgEx(FDC, rect.left, rect.top, nullptr);
}

TMemoryCanvas::~TMemoryCanvas()
{
    BitBlt(FTarget, FRect.left, FRect.top, FRect.right - FRect.left, FRect.bottom - FRect.top, FDC, FRect.left,
           FRect.top, SRCCOPY);
    SelectObject(FDC, FOldBitmap);
    DeleteDC(FDC);
}

void FillParentBackground(HWND window, HDC dc, const RECT& rect)
{
    const HWND parent = GetParent(window);
    auto brush = reinterpret_cast<HBRUSH>(
        parent != nullptr ? SendMessageA(parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                         reinterpret_cast<LPARAM>(window))
                          : 0);
    FillRect(dc, &rect, brush != nullptr ? brush : GetSysColorBrush(COLOR_BTNFACE));
}

std::string WindowText(HWND window)
{
    std::vector<char> text(static_cast<size_t>(GetWindowTextLengthA(window)) + 1);
    const int length = GetWindowTextA(window, text.data(), static_cast<int>(text.size()));
    return std::string(text.data(), static_cast<size_t>(length > 0 ? length : 0));
}

void DrawWindowText(HWND window, HDC dc, const std::string& text, RECT rect, UINT format, COLORREF colour)
{
    if (text.empty())
        return;
    const int wideLength = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::vector<wchar_t> wide(static_cast<size_t>(wideLength) + 1);
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), wideLength);
    const auto font = reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0));
    const HGDIOBJ oldFont = font != nullptr ? SelectObject(dc, font) : nullptr;
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColour = SetTextColor(dc, colour);
    DrawTextW(dc, wide.data(), wideLength, &rect, format);
    SetTextColor(dc, oldColour);
    SetBkMode(dc, oldMode);
    if (oldFont != nullptr)
        SelectObject(dc, oldFont);
}

std::string StateArea(bool enabled, bool pressed, bool hot)
{
    if (!enabled)
        return "disabled";
    if (pressed)
        return "pressed";
    return hot ? "hot" : "normal";
}

SIZE PictureSize(const TSkinData& skin, const std::string& element)
{
    const TSkinPicture* picture = skin.Picture(element);
    if (picture == nullptr)
        return {0, 0};
    const TSkinRect& normal = picture->Element->Areas.at("normal");
    return {normal.Width, normal.Height};
}

COLORREF ElementTextColor(const TSkinData& skin, const std::string& element, bool enabled)
{
    const COLORREF normal = skin.ElementColor(element, "textcolor", GetSysColor(COLOR_BTNTEXT));
    return enabled ? normal : skin.ElementColor(element, "disabledtextcolor", GetSysColor(COLOR_GRAYTEXT));
}
