/*
 * Skins the form that is the parent of this control's hidden window. When that window's handle is
 * created, HandleCreated records the form, measures its frame and subclasses the form's window so
 * that FormProc sees its messages. HandleDestroying, run on WM_NCDESTROY and by the destructor,
 * removes that hook. For a form with a caption, FormMessage first offers each message to
 * FrameMessage, then handles background painting, edge hit-testing, dragging and snapping to the
 * work area. The drag state, the held border icon and FFrameState are shared by these handlers and
 * are cleared when mouse capture ends.
 */
#include "SkinForm.h"

#include <commctrl.h>
#include <windowsx.h>

#include "Application.h"
#include "Form.h"
#include "SkinGeometry.h"
#include "SkinTrayIcon.h"
#include "SkinnedWindow.h"

namespace {
// Identifies this hook among the form's subclasses, so removing it leaves any others in place.
constexpr UINT_PTR FormSubclassId = 0x5346;

TEdgeRect ToEdges(const RECT& rect)
{
    return TEdgeRect{rect.left, rect.top, rect.right, rect.bottom};
}

// The part of a sizeable borderless window the point resizes, or HTCLIENT.
LRESULT EdgeAt(const RECT& window, POINT point)
{
    // A side counts within SizeGripWidth pixels of it, and near a corner both sides hold and the
    // corner code wins: with the window's left at 100, x from 100 to 103 is the left edge, and
    // with y also near the top the answer is HTTOPLEFT.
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
// "[biSystemMenu, biMinimize, biMaximize]", any of them.
int DesignBorderIcons(const TDesignProperty& property)
{
    if (property.Value.Kind != TDesignValueKind::Set)
        throw EReadError("a set of border icons is expected");
    // An empty set gives 0, a form without border icons; an unknown name fails the whole property.
    int icons = 0;
    for (const std::string& item : property.Value.Items) {
        if (item == "biSystemMenu")
            icons |= biSystemMenu;
        else if (item == "biMinimize")
            icons |= biMinimize;
        else if (item == "biMaximize")
            icons |= biMaximize;
        else
            throw EReadError(Format("Unknown border icon %s", item.c_str()));
    }
    return icons;
}
} // namespace

TSkinForm::TSkinForm(TComponent* owner) : TControl(owner), FSkin([this](TSkinData*) {
    // The callback given to FSkin invalidates the whole form, frame included, and does nothing
    // before the form's window is hooked.
    if (FForm != nullptr)
        RedrawWindow(FForm, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
})
{
    // The control is never shown; its window exists so that the creation and destruction of its
    // handle track the life of the form's window.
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
    // The frame is measured from the form's style while it still holds its caption bits; this must
    // come before ApplyStyle, which clears WS_CAPTION and WS_THICKFRAME, or the form would not
    // count as framed.
    FFrame = TSkinFrame(static_cast<DWORD>(GetWindowLongPtrA(FForm, GWL_STYLE)),
                        static_cast<DWORD>(GetWindowLongPtrA(FForm, GWL_EXSTYLE)));
    // The hook goes in before ApplyStyle so that the frame change it causes already reaches
    // FrameMessage and the client area follows the skin's insets.
    SetWindowSubclass(FForm, FormProc, FormSubclassId, reinterpret_cast<DWORD_PTR>(this));
    ApplyStyle();
}

void TSkinForm::HandleDestroying()
{
    // With FForm cleared, a second call, such as the destructor's after WM_NCDESTROY, does
    // nothing.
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

// Border icons are also style bits, which the task bar and the system menu read. The platform
// draws no frame of its own: the skin form draws a framed form's (FrameMessage).
void TSkinForm::ApplyStyle()
{
    if (FForm == nullptr)
        return;
    const LONG_PTR old = GetWindowLongPtrA(FForm, GWL_STYLE);
    // The caption and the thick frame are always cleared, so the platform draws no frame of its
    // own; only the border icon bits are set again.
    LONG_PTR style = old & ~static_cast<LONG_PTR>(WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_CAPTION | WS_THICKFRAME);
    std::vector<LRESULT> icons;
    // Close, maximize, minimize is the order in which TSkinFrame lays icons out leftward from the
    // right edge, so close ends up rightmost.
    if (FBorderIcons & biSystemMenu) {
        style |= WS_SYSMENU;
        icons.push_back(HTCLOSE);
    }
    if (FBorderIcons & biMaximize) {
        style |= WS_MAXIMIZEBOX;
        icons.push_back(HTMAXBUTTON);
    }
    if (FBorderIcons & biMinimize) {
        style |= WS_MINIMIZEBOX;
        icons.push_back(HTMINBUTTON);
    }
    FFrame.SetIcons(icons);
    // The style is written, and SWP_FRAMECHANGED makes the platform recalculate the non-client
    // area, only when a bit actually changed.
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
    // Indexed by TWindowState's values: wsNormal (0) restores, wsMinimized (1) minimizes,
    // wsMaximized (2) maximizes.
    static const int commands[] = {SW_RESTORE, SW_MINIMIZE, SW_MAXIMIZE};
    if (FForm != nullptr)
        ShowWindow(FForm, commands[state]);
}

LRESULT CALLBACK TSkinForm::FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                     DWORD_PTR data)
{
    // Exceptions must not unwind through the platform's window procedure; they go to the
    // application's handler, and the message then gets the default handling.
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
    // The handle is kept in a local because on WM_NCDESTROY HandleDestroying clears FForm before
    // the final DefSubclassProc below.
    const HWND form = FForm;
    // FrameMessage leaves handled false for messages it only watches, such as mouse moves with no
    // icon held, so those still reach the switch below.
    if (FFrame.Framed()) {
        bool handled = true;
        const LRESULT result = FrameMessage(message, wParam, lParam, handled);
        if (handled)
            return result;
    }
    switch (message) {
    case WM_ERASEBKGND:
        // Returning 1 tells the platform the background is erased; when the skin cannot draw it,
        // the default erase runs.
        if (PaintBackground(reinterpret_cast<HDC>(wParam)))
            return 1;
        break;
    case WM_NCHITTEST:
        // Only an HTCLIENT answer from the default handling can become a resize code; framed forms
        // never get here, because FrameMessage answers WM_NCHITTEST.
        return HitTest(DefSubclassProc(form, message, wParam, lParam), lParam);
    case WM_LBUTTONDOWN:
        if (FDraggAble) {
            RECT window;
            POINT cursor;
            GetWindowRect(form, &window);
            GetCursorPos(&cursor);
            // The cursor's offset from the window's top-left corner, both in screen coordinates,
            // lets the form follow without jumping. Capture keeps moves arriving after the cursor
            // leaves the form. Presses on child controls go to those controls, so only the
            // background starts a drag.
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
        // The proposed position is adjusted before the move takes place, so the form lands
        // snapped.
        Snap(*reinterpret_cast<WINDOWPOS*>(lParam));
        break;
    case WM_SIZING:
        // The rectangle being dragged out is changed in place, and the platform sizes the form to
        // it.
        SnapSizing(wParam, *reinterpret_cast<RECT*>(lParam));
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
    // False when there is no skin data or the element cannot be drawn, which leaves erasing to the
    // platform.
    return SkinData() != nullptr && SkinData()->DrawElement(dc, client, FElement, "normal");
}

LRESULT TSkinForm::HitTest(LRESULT platformAnswer, LPARAM lParam) const
{
    // A maximized form is not resized at its edges, and non-client answers are kept as they are.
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
    // Minimized or maximized forms and moves flagged SWP_NOMOVE are left alone; only the position
    // changes, never the size.
    if (!FMagnetic || (position.flags & SWP_NOMOVE) != 0 || IsIconic(FForm) || IsZoomed(FForm))
        return;
    RECT current;
    GetWindowRect(FForm, &current);
    // With SWP_NOSIZE, cx and cy carry no size, so the current size is used to build the proposed
    // rectangle.
    const int width = (position.flags & SWP_NOSIZE) != 0 ? current.right - current.left : position.cx;
    const int height = (position.flags & SWP_NOSIZE) != 0 ? current.bottom - current.top : position.cy;
    const RECT proposed = {position.x, position.y, position.x + width, position.y + height};
    RECT workArea;
    if (!WorkAreaNear(proposed, workArea))
        return;
    const TEdgeRect snapped = SnapToWorkArea(ToEdges(proposed), ToEdges(workArea), FMagneticSize);
    position.x = snapped.Left;
    position.y = snapped.Top;
}

void TSkinForm::SnapSizing(WPARAM edge, RECT& window) const
{
    RECT workArea;
    if (!FMagnetic || !WorkAreaNear(window, workArea))
        return;
    // Only the edges being dragged may snap, so the opposite edges stay put: dragging the
    // bottom-right corner sets seRight and seBottom.
    int edges = 0;
    if (edge == WMSZ_LEFT || edge == WMSZ_TOPLEFT || edge == WMSZ_BOTTOMLEFT)
        edges |= seLeft;
    if (edge == WMSZ_RIGHT || edge == WMSZ_TOPRIGHT || edge == WMSZ_BOTTOMRIGHT)
        edges |= seRight;
    if (edge == WMSZ_TOP || edge == WMSZ_TOPLEFT || edge == WMSZ_TOPRIGHT)
        edges |= seTop;
    if (edge == WMSZ_BOTTOM || edge == WMSZ_BOTTOMLEFT || edge == WMSZ_BOTTOMRIGHT)
        edges |= seBottom;
    const TEdgeRect snapped = SnapSizingEdges(ToEdges(window), ToEdges(workArea), FMagneticSize, edges);
    window = RECT{snapped.Left, snapped.Top, snapped.Right, snapped.Bottom};
}

bool TSkinForm::WorkAreaNear(const RECT& rect, RECT& workArea) const
{
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof(monitor);
    // The nearest monitor is used even when the rectangle lies off every screen; if its
    // information cannot be read, nothing snaps.
    if (!GetMonitorInfoA(MonitorFromRect(&rect, MONITOR_DEFAULTTONEAREST), &monitor))
        return false;
    workArea = monitor.rcWork;
    return true;
}

LRESULT TSkinForm::FrameMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    switch (message) {
    case WM_NCCALCSIZE: {
        // With wParam nonzero, the proposed window rectangle is the first one in
        // NCCALCSIZE_PARAMS; otherwise lParam is a bare RECT. Either way, it is shrunk by the
        // frame's insets into the client rectangle.
        RECT* window = wParam != 0 ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0]
                                   : reinterpret_cast<RECT*>(lParam);
        *window = FFrame.ClientRect(*window);
        return 0;
    }
    case WM_NCPAINT:
        // The default non-client painting is skipped entirely; the skin draws the frame.
        PaintFrame();
        return 0;
    case WM_NCACTIVATE:
        // Returning TRUE lets the activation change go ahead while the default caption painting is
        // skipped.
        FFrameState.Active = wParam != FALSE;
        PaintFrame();
        return TRUE;
    case WM_SETTEXT: {
        // The default handling stores the text first, so the repainted caption shows the new text.
        const LRESULT result = DefSubclassProc(FForm, message, wParam, lParam);
        PaintFrame();
        return result;
    }
    case WM_NCHITTEST: {
        RECT window;
        GetWindowRect(FForm, &window);
        // The screen point is made relative to the window's top-left corner, the coordinates
        // TSkinFrame works in.
        const POINT point = {GET_X_LPARAM(lParam) - window.left, GET_Y_LPARAM(lParam) - window.top};
        return FFrame.HitTest(WindowSize(), point, FSizeable && !IsZoomed(FForm));
    }
    case WM_NCMOUSEMOVE: {
        // wParam carries the hit-test code under the cursor; only the three border icons can be
        // hot.
        const LRESULT hot = wParam == HTCLOSE || wParam == HTMAXBUTTON || wParam == HTMINBUTTON
                                ? static_cast<LRESULT>(wParam) : HTNOWHERE;
        if (hot != FFrameState.Hot) {
            FFrameState.Hot = hot;
            // Leave tracking is requested on each change, so WM_NCMOUSELEAVE arrives and clears
            // the hot icon once the cursor leaves the frame.
            TRACKMOUSEEVENT track = {sizeof(track), TME_LEAVE | TME_NONCLIENT, FForm, 0};
            TrackMouseEvent(&track);
            PaintFrame();
        }
        break;
    }
    case WM_NCMOUSELEAVE:
        FFrameState.Hot = HTNOWHERE;
        PaintFrame();
        break;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
        // A press or double click on a border icon captures the mouse and is not passed on, so the
        // default handling runs no command of its own; the command runs on release.
        if (wParam == HTCLOSE || wParam == HTMAXBUTTON || wParam == HTMINBUTTON) {
            FHeldIcon = static_cast<LRESULT>(wParam);
            FFrameState.Pressed = FHeldIcon;
            SetCapture(FForm);
            PaintFrame();
            return 0;
        }
        break;
    case WM_MOUSEMOVE:
        // While the mouse is captured, moves and the release arrive as client messages in client
        // coordinates, which TrackIcon converts.
        if (FHeldIcon != HTNOWHERE) {
            TrackIcon(lParam);
            return 0;
        }
        break;
    case WM_LBUTTONUP:
        if (FHeldIcon != HTNOWHERE) {
            TrackIcon(lParam);
            // The icon's command runs only if the cursor is still over the held icon at release.
            ReleaseIcon(FFrameState.Pressed != HTNOWHERE);
            return 0;
        }
        break;
    case WM_CAPTURECHANGED:
        // When another window takes capture, the press ends without running the command.
        if (FHeldIcon != HTNOWHERE)
            ReleaseIcon(false);
        break;
    default:
        break;
    }
    // Messages that break out of the switch are not consumed and go on to FormMessage's own
    // handling.
    handled = false;
    return 0;
}

SIZE TSkinForm::WindowSize() const
{
    RECT window;
    GetWindowRect(FForm, &window);
    return SIZE{window.right - window.left, window.bottom - window.top};
}

void TSkinForm::TrackIcon(LPARAM clientPoint)
{
    // lParam is client-relative; the point goes through screen coordinates to the window-relative
    // ones that IconRect uses.
    POINT point = {GET_X_LPARAM(clientPoint), GET_Y_LPARAM(clientPoint)};
    ClientToScreen(FForm, &point);
    RECT window;
    GetWindowRect(FForm, &window);
    point = POINT{point.x - window.left, point.y - window.top};
    const RECT icon = FFrame.IconRect(WindowSize(), FHeldIcon);
    // The icon shows as pressed only while the cursor is over it, and the frame is repainted only
    // when that changes.
    const LRESULT shown = PtInRect(&icon, point) ? FHeldIcon : HTNOWHERE;
    if (shown != FFrameState.Pressed) {
        FFrameState.Pressed = shown;
        PaintFrame();
    }
}

// Lets go of the held border icon; activate runs its command, as a click on it does.
void TSkinForm::ReleaseIcon(bool activate)
{
    // FHeldIcon is cleared before ReleaseCapture because releasing sends WM_CAPTURECHANGED, which
    // must then find no held icon and not release a second time.
    const LRESULT icon = FHeldIcon;
    FHeldIcon = HTNOWHERE;
    FFrameState.Pressed = HTNOWHERE;
    if (GetCapture() == FForm)
        ReleaseCapture();
    PaintFrame();
    if (!activate)
        return;
    // Maximize restores an already maximized form. The command is posted, so it runs after the
    // handling of this message has finished.
    const WPARAM command = icon == HTCLOSE ? SC_CLOSE : icon == HTMINBUTTON ? SC_MINIMIZE
                                                      : IsZoomed(FForm) ? SC_RESTORE : SC_MAXIMIZE;
    PostMessageA(FForm, WM_SYSCOMMAND, command, 0);
}

void TSkinForm::PaintFrame()
{
    // The window DC covers the whole window, frame included.
    HDC dc = GetWindowDC(FForm);
    if (dc == nullptr)
        return;
    // The buffer has one byte more than the text length for the terminator; the string is then cut
    // to the count actually copied.
    std::string caption(static_cast<size_t>(GetWindowTextLengthA(FForm)) + 1, '\0');
    caption.resize(static_cast<size_t>(GetWindowTextA(FForm, &caption[0], static_cast<int>(caption.size()))));
    FFrame.Paint(dc, WindowSize(), caption, SkinData(), FFrameState);
    ReleaseDC(FForm, dc);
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
    } else if (name == "BorderIcons") {
        SetBorderIcons(DesignBorderIcons(property));
    } else if (name == "TrayIcon") {
        // The value must name a component that is a TSkinTrayIcon; anything else fails the read.
        auto* trayIcon = dynamic_cast<TSkinTrayIcon*>(&context.Component(DesignIdentifier(property)));
        if (trayIcon == nullptr)
            throw EReadError(Format("%s is not a tray icon", property.Value.Text.c_str()));
        SetTrayIcon(trayIcon);
    } else {
        // Any other property goes to the base control.
        TControl::SetDesignProperty(property, context);
    }
}
