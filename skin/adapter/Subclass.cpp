/*
 * Implements the state bag and the base subclass. The base Dispatch paints the skin on erase or
 * WM_PAINT when the derived class enables it and CanPaintSkin allows it, and repaints after
 * enable, text and focus changes. Its helpers pass messages to the next procedure in the window's
 * chain.
 */
#include "Subclass.h"

#include <commctrl.h>

#include "Control.h"
#include "SkinDrawing.h"
#include "SkinManager.h"

bool TskStateBag::Get(const std::string& name) const
{
    for (const auto& item : FItems)
        if (item.first == name)
            return item.second == "true";
    return false;
}

void TskStateBag::Set(const std::string& name, bool value)
{
    const char* text = value ? "true" : "false";
    for (auto& item : FItems)
        if (item.first == name) {
            item.second = text;
            return;
        }
    // Once MaxStates names are stored, a new name is dropped and keeps reading false.
    if (FItems.size() < MaxStates)
        FItems.emplace_back(name, text);
}

bool TskSubclass::HasClientEdge() const
{
    return (GetWindowLongA(FWindow, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) != 0;
}

void TskSubclass::AttachControl(TControl* control)
{
    FControl = control;
    FWindow = control->Handle();
}

void TskSubclass::AttachWindow(HWND window)
{
    FWindow = window;
}

void TskSubclass::Repaint()
{
    if (FDetached || !IsWindow(FWindow))
        return;
    // RDW_FRAME includes the non-client area, where edits draw their skin, and RDW_UPDATENOW
    // paints before returning.
    RedrawWindow(FWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
}

LRESULT TskSubclass::CallPrevious(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return DefSubclassProc(FWindow, message, wParam, lParam);
}

void TskSubclass::PassAndRepaint(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    result = CallPrevious(message, wParam, lParam);
    Handled = true;
    Repaint();
}

void TskSubclass::MouseMoved()
{
    // Only the first move repaints; TrackHover clears the hot state when the cursor leaves.
    if (Hot())
        return;
    States.Set("mouseincontrol", true);
    Repaint();
}

const TSkinData* TskSubclass::Skin() const
{
    return FManager.ActiveSkin();
}

const TskSkinAdapter& TskSubclass::Adapter() const
{
    return FManager.Adapter();
}

void TskSubclass::Dispatch(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    case WM_ERASEBKGND:
        if (FPaintOnErase && CanPaintSkin()) {
            PaintSkin(reinterpret_cast<HDC>(wParam));
            // A nonzero answer tells Windows the background is erased.
            result = 1;
            Handled = true;
        }
        break;
    case WM_PAINT:
        if (FPaintOnPaint && CanPaintSkin()) {
            // WM_PAINT may bring a DC in wParam; when it is zero, Paint opens its own with
            // BeginPaint.
            Paint(reinterpret_cast<HDC>(wParam));
            result = 0;
            Handled = true;
        }
        break;
    case WM_ENABLE:
    case WM_SETTEXT:
        PassAndRepaint(message, wParam, lParam, result);
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // The control handles the focus change first; the state is stored afterwards, and then the
        // control is repainted.
        result = CallPrevious(message, wParam, lParam);
        States.Set("focused", message == WM_SETFOCUS);
        Handled = true;
        Repaint();
        break;
    default:
        break;
    }
}

void TskSubclass::Paint(HDC given)
{
    PAINTSTRUCT paint = {};
    const HDC dc = given != nullptr ? given : BeginPaint(FWindow, &paint);
    RECT client;
    GetClientRect(FWindow, &client);
    if (FPaintBuffered) {
        // The canvas copies its drawing to dc when it goes out of scope, which happens before
        // EndPaint.
        TMemoryCanvas canvas(dc, client);
        PaintSkin(canvas.DC());
    } else {
        PaintSkin(dc);
    }
    if (given == nullptr)
        EndPaint(FWindow, &paint);
}
