/*
 * Measures a control's caption in pixels by selecting the control's own font into its device
 * context, then restoring the previous font before the context is released.
 */
#include "CaptionWidth.h"

#include <algorithm>
#include <string>

int CaptionWidth(const TControl* control)
{
    std::string text = control->Text();
    // Accelerator ampersands are not drawn, so "&Yes" is measured as "Yes".
    text.erase(std::remove(text.begin(), text.end(), '&'), text.end());
    HDC dc = GetDC(control->Handle());
    const HGDIOBJ previous =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(control->Handle(), WM_GETFONT, 0, 0)));
    SIZE size = {};
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, previous);
    ReleaseDC(control->Handle(), dc);
    return size.cx;
}
