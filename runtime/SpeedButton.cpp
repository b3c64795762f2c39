/*
 * Draws a flat button on a plain window class of its own, driven by a subclass that hands every
 * message to Message. Two flags, FPressed and FMouseInControl, hold what is drawn, and each change
 * goes through SetStates, which repaints only when one differs. A press captures the mouse. Moves
 * update both flags and ask to be told when the cursor leaves. A release clicks only if the button
 * was still pressed and is enabled. HandleDestroying removes the subclass and clears the flags, so
 * a recreated window starts unpressed.
 */
#include "SpeedButton.h"

#include <commctrl.h>
#include <windowsx.h>

#include <string>

#include "Boundary.h"

namespace {
// Differs from the page control's 2, so the two subclasses stay apart.
constexpr UINT_PTR SpeedButtonSubclassId = 3;
constexpr const char* SpeedButtonClass = "VokaroSpeedButton";
} // namespace

TSpeedButton::TSpeedButton(TComponent* owner) : TControl(owner)
{
    SetBounds(0, 0, 23, 22);
}

TSpeedButton::~TSpeedButton()
{
    // While this object is whole: the window's subclass leads back to it.
    DestroyHandle();
}

const char* TSpeedButton::WindowClass() const
{
    static const bool registered = [] {
        WNDCLASSA windowClass = {};
        // Redraws the whole button on resize so the centred text is repainted; no background brush
        // is set because Paint fills the area.
        windowClass.style = CS_HREDRAW | CS_VREDRAW;
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
        windowClass.lpszClassName = SpeedButtonClass;
        return RegisterClassA(&windowClass) != 0;
    }();
    (void)registered;
    return SpeedButtonClass;
}

void TSpeedButton::HandleCreated()
{
    // The object goes in as reference data, which SubclassProc casts back to reach Message.
    SetWindowSubclass(Handle(), SubclassProc, SpeedButtonSubclassId, reinterpret_cast<DWORD_PTR>(this));
}

void TSpeedButton::HandleDestroying()
{
    RemoveWindowSubclass(Handle(), SubclassProc, SpeedButtonSubclassId);
    FPressed = false;
    FMouseInControl = false;
    FTracking = false;
}

LRESULT CALLBACK TSpeedButton::SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                            DWORD_PTR data)
{
    return AtBoundary<LRESULT>(0, [&]() -> LRESULT {
        (void)window;
        return reinterpret_cast<TSpeedButton*>(data)->Message(message, wParam, lParam);
    });
}

LRESULT TSpeedButton::Message(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SETFONT:
        // The plain window keeps no font: the button does.
        FFont = reinterpret_cast<HFONT>(wParam);
        // The low word of lParam is the redraw flag of WM_SETFONT.
        if (LOWORD(lParam) != 0)
            InvalidateRect(Handle(), nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(FFont);
    case WM_ERASEBKGND:
        // Claims the background as erased; Paint fills the whole client area itself, so nothing is
        // erased twice.
        return 1;
    case WM_PAINT:
        Paint();
        return 0;
    case WM_ENABLE:
    case WM_SETTEXT: {
        // Default handling stores the new text or enabled state first, so the repaint that follows
        // sees it.
        const LRESULT result = DefSubclassProc(Handle(), message, wParam, lParam);
        InvalidateRect(Handle(), nullptr, FALSE);
        return result;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // Capture keeps moves and the release coming after the cursor leaves; a double-click
        // counts as another press.
        SetCapture(Handle());
        SetStates(true, true);
        return 0;
    case WM_MOUSEMOVE:
        MouseMove(lParam);
        return 0;
    case WM_LBUTTONUP: {
        // Read before SetStates clears it: a release after dragging off the button finds it
        // unpressed and does not click.
        const bool click = FPressed;
        if (GetCapture() == Handle())
            ReleaseCapture();
        SetStates(false, FMouseInControl);
        if (click && Enabled())
            Click();
        return 0;
    }
    case WM_CAPTURECHANGED:
        // Losing the capture to another window cancels the press without a click.
        SetStates(false, FMouseInControl);
        return 0;
    case WM_MOUSELEAVE:
        // Leave tracking ends once it fires, so clearing the flag lets the next move ask for it
        // again.
        FTracking = false;
        SetStates(FPressed, false);
        return 0;
    default:
        return DefSubclassProc(Handle(), message, wParam, lParam);
    }
}

void TSpeedButton::MouseMove(LPARAM lParam)
{
    RECT client;
    GetClientRect(Handle(), &client);
    const POINT point = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    const bool inside = PtInRect(&client, point) != FALSE;
    // Asks for WM_MOUSELEAVE once per entry rather than on every move.
    if (!FTracking) {
        TRACKMOUSEEVENT track = {sizeof(track), TME_LEAVE, Handle(), 0};
        FTracking = TrackMouseEvent(&track) != FALSE;
    }
    // Held down, it stays pressed only while the cursor is over it.
    SetStates(GetCapture() == Handle() && inside, inside);
}

void TSpeedButton::SetStates(bool pressed, bool mouseInControl)
{
    // Repeated moves that change neither flag cause no repaint.
    if (pressed == FPressed && mouseInControl == FMouseInControl)
        return;
    FPressed = pressed;
    FMouseInControl = mouseInControl;
    InvalidateRect(Handle(), nullptr, FALSE);
}

void TSpeedButton::Paint()
{
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(Handle(), &paint);
    RECT rect;
    GetClientRect(Handle(), &rect);
    FillRect(dc, &rect, GetSysColorBrush(COLOR_BTNFACE));
    // Sunken while pressed, raised while hovered and enabled, flat otherwise.
    if (FPressed)
        DrawEdge(dc, &rect, BDR_SUNKENOUTER, BF_RECT);
    else if (FMouseInControl && Enabled())
        DrawEdge(dc, &rect, BDR_RAISEDINNER, BF_RECT);
    const std::string text = Text();
    // Selects the font only when one was set through WM_SETFONT, and puts the previous one back
    // before EndPaint.
    const HGDIOBJ oldFont = FFont != nullptr ? SelectObject(dc, FFont) : nullptr;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(Enabled() ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    if (FPressed)
        OffsetRect(&rect, 1, 1);
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (oldFont != nullptr)
        SelectObject(dc, oldFont);
    EndPaint(Handle(), &paint);
}
