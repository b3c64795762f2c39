#include "SkinForm.h"

#include <commctrl.h>
#include <windowsx.h>

#include "Application.h"
#include "Form.h"
#include "SkinGeometry.h"
#include "SkinnedWindow.h"

namespace {
constexpr UINT_PTR FormSubclassId = 0x5346;

TEdgeRect ToEdges(const RECT& rect)
{
    return TEdgeRect{rect.left, rect.top, rect.right, rect.bottom};
}

// The part of a sizeable borderless window the point resizes, or HTCLIENT.
LRESULT EdgeAt(const RECT& window, POINT point)
{
    const bool left = point.x < window.left + SizeGripWidth;
    const bool right = point.x >= window.right - SizeGripWidth;
    const bool top = point.y < window.top + SizeGripWidth;
    const bool bottom = point.y >= window.bottom - SizeGripWidth;
    if (top)
        return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
    if (bottom)
        return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
    if (left)
        return HTLEFT;
    if (right)
        return HTRIGHT;
    return HTCLIENT;
}
} // namespace

TSkinForm::TSkinForm(TComponent* owner) : TControl(owner), FSkin([this](TSkinData*) {
    if (FForm != nullptr)
        InvalidateRect(FForm, nullptr, TRUE);
})
{
    SetVisible(false);
    SetBounds(0, 0, 0, 0);
    if (auto* form = dynamic_cast<TForm*>(owner))
        SetParent(form);
}

TSkinForm::~TSkinForm()
{
    HandleDestroying();
}

void TSkinForm::SetSkinElement(const std::string& element)
{
    FElement = element;
    if (FForm != nullptr)
        InvalidateRect(FForm, nullptr, TRUE);
}

void TSkinForm::HandleCreated()
{
    FForm = GetParent(Handle());
    SetWindowSubclass(FForm, FormProc, FormSubclassId, reinterpret_cast<DWORD_PTR>(this));
    ApplyStyle();
}

void TSkinForm::HandleDestroying()
{
    if (FForm != nullptr)
        RemoveWindowSubclass(FForm, FormProc, FormSubclassId);
    FForm = nullptr;
    FDragging = false;
}

void TSkinForm::SetSizeable(bool sizeable)
{
    FSizeable = sizeable;
    ApplyStyle();
}

void TSkinForm::SetBorderIcons(int icons)
{
    FBorderIcons = icons;
    ApplyStyle();
}

// Border icons are style bits the task bar and the system menu read. A framed form gets the
// platform's resizable frame; a borderless one is resized at its edges instead (HitTest).
void TSkinForm::ApplyStyle()
{
    if (FForm == nullptr)
        return;
    const LONG_PTR old = GetWindowLongPtrA(FForm, GWL_STYLE);
    LONG_PTR style = old & ~static_cast<LONG_PTR>(WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
    if (FBorderIcons & biSystemMenu)
        style |= WS_SYSMENU;
    if (FBorderIcons & biMinimize)
        style |= WS_MINIMIZEBOX;
    if (FBorderIcons & biMaximize)
        style |= WS_MAXIMIZEBOX;
    if ((old & WS_CAPTION) == WS_CAPTION)
        style = FSizeable ? (style | WS_THICKFRAME) : (style & ~static_cast<LONG_PTR>(WS_THICKFRAME));
    if (style != old) {
        SetWindowLongPtrA(FForm, GWL_STYLE, style);
        SetWindowPos(FForm, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
}

TWindowState TSkinForm::WindowState() const
{
    if (FForm != nullptr && IsIconic(FForm))
        return wsMinimized;
    if (FForm != nullptr && IsZoomed(FForm))
        return wsMaximized;
    return wsNormal;
}

void TSkinForm::SetWindowState(TWindowState state)
{
    static const int commands[] = {SW_RESTORE, SW_MINIMIZE, SW_MAXIMIZE};
    if (FForm != nullptr)
        ShowWindow(FForm, commands[state]);
}

LRESULT CALLBACK TSkinForm::FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                     DWORD_PTR data)
{
    try {
        return reinterpret_cast<TSkinForm*>(data)->FormMessage(message, wParam, lParam);
    } catch (...) {
        if (Application != nullptr)
            Application->HandleException();
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

LRESULT TSkinForm::FormMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    const HWND form = FForm;
    switch (message) {
    case WM_ERASEBKGND:
        if (PaintBackground(reinterpret_cast<HDC>(wParam)))
            return 1;
        break;
    case WM_NCHITTEST:
        return HitTest(DefSubclassProc(form, message, wParam, lParam), lParam);
    case WM_LBUTTONDOWN:
        if (FDraggAble) {
            RECT window;
            POINT cursor;
            GetWindowRect(form, &window);
            GetCursorPos(&cursor);
            FDragOffset = POINT{cursor.x - window.left, cursor.y - window.top};
            FDragging = true;
            SetCapture(form);
        }
        break;
    case WM_MOUSEMOVE:
        if (FDragging)
            FollowCursor();
        break;
    case WM_LBUTTONUP:
        if (FDragging)
            ReleaseCapture();
        break;
    case WM_CAPTURECHANGED:
        FDragging = false;
        break;
    case WM_WINDOWPOSCHANGING:
        Snap(*reinterpret_cast<WINDOWPOS*>(lParam));
        break;
    case WM_NCDESTROY:
        HandleDestroying();
        break;
    default:
        break;
    }
    return DefSubclassProc(form, message, wParam, lParam);
}

bool TSkinForm::PaintBackground(HDC dc)
{
    RECT client;
    GetClientRect(FForm, &client);
    return SkinData() != nullptr && SkinData()->DrawElement(dc, client, FElement, "normal");
}

LRESULT TSkinForm::HitTest(LRESULT platformAnswer, LPARAM lParam) const
{
    if (!FSizeable || platformAnswer != HTCLIENT || IsZoomed(FForm))
        return platformAnswer;
    RECT window;
    GetWindowRect(FForm, &window);
    return EdgeAt(window, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
}

void TSkinForm::FollowCursor()
{
    POINT cursor;
    GetCursorPos(&cursor);
    SetWindowPos(FForm, nullptr, cursor.x - FDragOffset.x, cursor.y - FDragOffset.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TSkinForm::Snap(WINDOWPOS& position) const
{
    if (!FMagnetic || (position.flags & SWP_NOMOVE) != 0 || IsIconic(FForm) || IsZoomed(FForm))
        return;
    RECT current;
    GetWindowRect(FForm, &current);
    const int width = (position.flags & SWP_NOSIZE) != 0 ? current.right - current.left : position.cx;
    const int height = (position.flags & SWP_NOSIZE) != 0 ? current.bottom - current.top : position.cy;
    const RECT proposed = {position.x, position.y, position.x + width, position.y + height};
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof(monitor);
    if (!GetMonitorInfoA(MonitorFromRect(&proposed, MONITOR_DEFAULTTONEAREST), &monitor))
        return;
    const TEdgeRect snapped = SnapToWorkArea(ToEdges(proposed), ToEdges(monitor.rcWork), FMagneticSize);
    position.x = snapped.Left;
    position.y = snapped.Top;
}

void TSkinForm::SetDesignProperty(const TDesignProperty& property, const TDesignContext& context)
{
    const std::string& name = property.Name;
    if (name == "SkinData") {
        SetSkinData(DesignSkinData(property, context));
    } else if (name == "SkinElement") {
        SetSkinElement(DesignString(property));
    } else if (name == "DraggAble") {
        SetDraggAble(DesignBoolean(property));
    } else if (name == "Magnetic") {
        SetMagnetic(DesignBoolean(property));
    } else if (name == "MagneticSize") {
        SetMagneticSize(DesignInteger(property));
    } else if (name == "Sizeable") {
        SetSizeable(DesignBoolean(property));
    } else {
        TControl::SetDesignProperty(property, context);
    }
}
