/*
 * Skins a scrollable control's bars with two overlay windows that sit over the control's own bars
 * and paint them through PaintScrollBars. Dispatch sees the control's messages and keeps one
 * pressed and hot part per bar in FStates. It also moves the overlays whenever the control moves
 * or resizes, and repaints them after anything that can scroll. Arrow and track clicks go on to
 * the previous window procedure. Only a thumb drag is handled here: ButtonDown snapshots the
 * scroll info and captures the mouse, MouseMove feeds DragThumb, and ButtonUp ends it.
 */
#include "ScrollSubclass.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "SkinAdapter.h"
#include "SkinData.h"
#include "SkinDrawing.h"
#include "StdSubclasses.h"

namespace {
const char* const OverlayClass = "TskWinScroll";
const char* const PanelElement = "panel";

// Index into FStates: 0 for the vertical bar, 1 for the horizontal.
int Index(bool vertical)
{
    return vertical ? 0 : 1;
}
} // namespace

TskWinScroll::TskWinScroll(TskScrollSubclass& owner, bool vertical) : FOwner(owner), FVertical(vertical)
{
    // The window class is registered once per process, on the first overlay made.
    static const bool registered = [] {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = WindowProc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
        windowClass.lpszClassName = OverlayClass;
        return RegisterClassA(&windowClass) != 0;
    }();
    (void)registered;
    // A child of the control's parent makes the overlay a sibling of the control. It starts with
    // zero size and hidden until Place. Passing this as the create parameter lets WM_NCCREATE
    // store it in the window's user data.
    FWindow = CreateWindowExA(0, OverlayClass, "", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 0, 0,
                              GetParent(owner.Window()), nullptr, GetModuleHandleA(nullptr), this);
}

TskWinScroll::~TskWinScroll()
{
    if (FWindow != nullptr) {
        // Clearing the user data first keeps messages sent during destruction from reaching this
        // half-destroyed object.
        SetWindowLongPtrA(FWindow, GWLP_USERDATA, 0);
        DestroyWindow(FWindow);
    }
}

void TskWinScroll::Place(const RECT& rect, bool visible)
{
    if (FWindow == nullptr)
        return;
    // HWND_TOP lifts the overlay above the control among the siblings, and the same call shows or
    // hides it.
    SetWindowPos(FWindow, HWND_TOP, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOACTIVATE | (visible ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    InvalidateRect(FWindow, nullptr, FALSE);
}

LRESULT CALLBACK TskWinScroll::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* overlay = reinterpret_cast<TskWinScroll*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    switch (message) {
    // Transparent to hit tests, so every mouse message falls through to the control beneath.
    case WM_NCHITTEST:
        return HTTRANSPARENT;
    // Nothing is erased, because the paint fills the whole client area from the memory canvas
    // without flicker.
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        if (overlay != nullptr) {
            PAINTSTRUCT paint;
            const HDC dc = BeginPaint(window, &paint);
            RECT client;
            GetClientRect(window, &client);
            {
                TMemoryCanvas canvas(dc, client);
                const TScrollBarGeometry geometry = ScrollBarGeometry(overlay->FOwner.Window(), overlay->FVertical);
                // The bar is drawn in the control's window coordinates.
                SetWindowOrgEx(canvas.DC(), geometry.Bar.left, geometry.Bar.top, nullptr);
                overlay->FOwner.PaintScrollBars(canvas.DC(), overlay->FVertical);
                // The origin goes back to the client's 0,0 before the canvas copies its bitmap
                // onto the overlay.
                SetWindowOrgEx(canvas.DC(), 0, 0, nullptr);
            }
            EndPaint(window, &paint);
            return 0;
        }
        break;
    case WM_NCDESTROY:
        // The window can be destroyed with its parent before the overlay object is. Clearing
        // FWindow keeps Place and the destructor from touching a dead handle.
        if (overlay != nullptr)
            overlay->FWindow = nullptr;
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        break;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

TskScrollSubclass::TskScrollSubclass(TskSkinManager& manager) : TskSubclass(manager)
{
    // The bars are drawn on the overlays, so neither flag is set for this subclass.
    FPaintOnPaint = false;
    FPaintOnErase = false;
}

TskScrollSubclass::~TskScrollSubclass() = default;

void TskScrollSubclass::AttachControl(TControl* control)
{
    TskSubclass::AttachControl(control);
    MakeOverlays();
}

void TskScrollSubclass::AttachWindow(HWND window)
{
    TskSubclass::AttachWindow(window);
    MakeOverlays();
}

void TskScrollSubclass::MakeOverlays()
{
    // Any overlays from an earlier attach are destroyed as the pointers are replaced. Both are
    // always made together, so Reposition tests only FVertical.
    FVertical = std::make_unique<TskWinScroll>(*this, true);
    FHorizontal = std::make_unique<TskWinScroll>(*this, false);
    Reposition();
}

HWND TskScrollSubclass::Overlay(bool vertical) const
{
    const auto& overlay = vertical ? FVertical : FHorizontal;
    return overlay != nullptr ? overlay->Window() : nullptr;
}

void TskScrollSubclass::Reposition()
{
    if (FVertical == nullptr || Detached())
        return;
    RECT window;
    GetWindowRect(Window(), &window);
    // Maps the control's screen rectangle into its parent's client coordinates, where the overlay
    // siblings live. Each bar, given in window coordinates, is then offset by the control's
    // corner.
    MapWindowPoints(nullptr, GetParent(Window()), reinterpret_cast<POINT*>(&window), 2);
    for (TskWinScroll* overlay : {FVertical.get(), FHorizontal.get()}) {
        const TScrollBarGeometry geometry = ScrollBarGeometry(Window(), overlay->Vertical());
        RECT rect = geometry.Bar;
        OffsetRect(&rect, window.left, window.top);
        // The control's own visibility: its parent may not be shown yet.
        const bool shown = (GetWindowLongA(Window(), GWL_STYLE) & WS_VISIBLE) != 0;
        // An overlay shows only when its bar is visible, the control's own style is visible, and a
        // skin exists. Otherwise the control's own bar stays uncovered.
        overlay->Place(rect, geometry.Visible && shown && Skin() != nullptr);
    }
}

void TskScrollSubclass::Refresh()
{
    Reposition();
    TskSubclass::Refresh();
}

void TskScrollSubclass::Repaint()
{
    TskSubclass::Repaint();
    // The overlays are separate windows, so repainting the control alone would leave stale bars on
    // top of it.
    InvalidateOverlays();
}

void TskScrollSubclass::InvalidateOverlays()
{
    for (bool vertical : {true, false})
        if (const HWND overlay = Overlay(vertical))
            InvalidateRect(overlay, nullptr, FALSE);
}

void TskScrollSubclass::PaintSkin(HDC dc)
{
    PaintScrollBars(dc, true);
    PaintScrollBars(dc, false);
}

void TskScrollSubclass::PaintScrollBars(HDC dc, bool vertical)
{
    const TScrollBarGeometry geometry = ScrollBarGeometry(Window(), vertical);
    if (geometry.Visible)
        PaintBar(dc, vertical, geometry, FStates[Index(vertical)]);
}

void TskScrollSubclass::PaintBar(HDC dc, bool vertical, const TScrollBarGeometry& geometry, const TBarState& state)
{
    const TSkinData* skin = Skin();
    // The bar's background comes from the "panel" picture when the skin has one, otherwise from
    // system button colours.
    if (skin != nullptr && skin->Picture(PanelElement) != nullptr) {
        skin->DrawElement(dc, geometry.Bar, PanelElement, "normal");
    } else {
        FillRect(dc, &geometry.Bar, GetSysColorBrush(COLOR_BTNFACE));
        FrameRect(dc, &geometry.Bar, GetSysColorBrush(COLOR_BTNSHADOW));
    }
    const bool enabled = Enabled() && !geometry.Disabled;
    const std::string& element = vertical ? Adapter().VScrollSkinDataName() : Adapter().HScrollSkinDataName();
    const TSkinPicture* picture = skin != nullptr ? skin->Picture(element) : nullptr;
    const TskScrollPart parts[] = {spArrow1, spArrow2};
    const RECT* arrows[] = {&geometry.Arrow1, &geometry.Arrow2};
    const char* names[] = {vertical ? "up" : "left", vertical ? "down" : "right"};
    // Without the bar's picture, the platform's own arrow and push-button shapes are drawn. The
    // pressed state and the disabled state still show on the arrows.
    if (picture == nullptr) {
        const UINT shapes[] = {static_cast<UINT>(vertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT),
                               static_cast<UINT>(vertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT)};
        for (int index = 0; index < 2; ++index) {
            RECT arrow = *arrows[index];
            DrawFrameControl(dc, &arrow, DFC_SCROLL,
                             shapes[index] | (state.Pressed == parts[index] ? DFCS_PUSHED : 0)
                                 | (enabled ? 0 : DFCS_INACTIVE));
        }
        if (!IsRectEmpty(&geometry.Thumb)) {
            RECT thumb = geometry.Thumb;
            DrawFrameControl(dc, &thumb, DFC_BUTTON, DFCS_BUTTONPUSH);
        }
        return;
    }
    // The track is drawn first, then the arrows, and the thumb over the track.
    skin->DrawElement(dc, geometry.Track, element, "track");
    for (int index = 0; index < 2; ++index)
        skin->DrawElement(dc, *arrows[index], element,
                          PartArea(*picture, names[index], state.Pressed == parts[index],
                                   enabled && state.Hot == parts[index]));
    if (IsRectEmpty(&geometry.Thumb))
        return;
    // The thumb's picture keeps its own breadth, centred across the bar.
    const TSkinRect& thumbArea = picture->Element->Areas.count("thumb") != 0 ? picture->Element->Areas.at("thumb")
                                                                              : picture->Element->Areas.at("normal");
    RECT thumb = geometry.Thumb;
    if (vertical) {
        const int breadth = std::min<int>(thumbArea.Width, thumb.right - thumb.left);
        thumb.left += (thumb.right - thumb.left - breadth) / 2;
        thumb.right = thumb.left + breadth;
    } else {
        const int breadth = std::min<int>(thumbArea.Height, thumb.bottom - thumb.top);
        thumb.top += (thumb.bottom - thumb.top - breadth) / 2;
        thumb.bottom = thumb.top + breadth;
    }
    skin->DrawElement(dc, thumb, element,
                      PartArea(*picture, "thumb", state.Pressed == spThumb, enabled && state.Hot == spThumb));
}

POINT TskScrollSubclass::WindowPoint(LPARAM lParam, bool client) const
{
    // The coordinates are read as signed shorts, so points left of or above the primary monitor
    // stay negative. Non-client messages carry screen points; client ones are first mapped to the
    // screen, then both become relative to the window's corner.
    POINT point = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    if (client)
        ClientToScreen(Window(), &point);
    RECT window;
    GetWindowRect(Window(), &window);
    return {point.x - window.left, point.y - window.top};
}

bool TskScrollSubclass::HitTest(POINT point, bool& vertical, TskScrollPart& part) const
{
    for (bool bar : {true, false}) {
        const TScrollBarGeometry geometry = ScrollBarGeometry(Window(), bar);
        if (!geometry.Visible || !PtInRect(&geometry.Bar, point))
            continue;
        vertical = bar;
        // The thumb is tested before the arrows. A point on the bar that hits no part is spNone,
        // which covers the track's page areas.
        part = PtInRect(&geometry.Thumb, point)    ? spThumb
               : PtInRect(&geometry.Arrow1, point) ? spArrow1
               : PtInRect(&geometry.Arrow2, point) ? spArrow2
                                                   : spNone;
        return true;
    }
    return false;
}

void TskScrollSubclass::ButtonDown(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    bool vertical = true;
    TskScrollPart part = spNone;
    if (!HitTest(WindowPoint(lParam, false), vertical, part))
        return;
    TBarState& state = FStates[Index(vertical)];
    // A thumb press is not passed on, so the platform's own modal thumb tracking never starts. The
    // range and page are copied into FDragInfo for the whole drag, and the current position and
    // cursor coordinate are the start of the drag.
    if (part == spThumb) {
        States.Set("lbtndown", true);
        FDragInfo = {};
        FDragInfo.cbSize = sizeof(FDragInfo);
        FDragInfo.fMask = SIF_ALL;
        GetScrollInfo(Window(), vertical ? SB_VERT : SB_HORZ, &FDragInfo);
        FDragVertical = vertical;
        FDragPosition = FDragInfo.nPos;
        const POINT point = WindowPoint(lParam, false);
        FDragCursor = vertical ? point.y : point.x;
        state.Pressed = spThumb;
        // Capture keeps the client-area WM_MOUSEMOVE and WM_LBUTTONUP coming even when the cursor
        // leaves the bar.
        SetCapture(Window());
        InvalidateOverlays();
        result = 0;
        Handled = true;
        return;
    }
    // Arrows and pages scroll as the platform does, with its own auto-repeat.
    state.Pressed = part;
    InvalidateOverlays();
    result = CallPrevious(message, wParam, lParam);
    Handled = true;
    InvalidateOverlays();
}

void TskScrollSubclass::DragThumb(POINT point)
{
    const TScrollBarGeometry geometry = ScrollBarGeometry(Window(), FDragVertical);
    const int track = FDragVertical ? geometry.Track.bottom - geometry.Track.top : geometry.Track.right - geometry.Track.left;
    if (track <= 0)
        return;
    const int cursor = FDragVertical ? point.y : point.x;
    // Pixels moved along the track are scaled to the scroll range. On a 200-pixel track with range
    // 0–1000, a 20-pixel move adds 100. The sum is kept as a double, so moves smaller than one
    // unit still add up.
    FDragPosition += static_cast<double>(cursor - FDragCursor) / track * (FDragInfo.nMax - FDragInfo.nMin);
    FDragCursor = cursor;
    // The last position that still fills a page; the range's own bounds whatever it says.
    const int last = std::max(FDragInfo.nMin, FDragInfo.nMax - std::max(static_cast<int>(FDragInfo.nPage) - 1, 0));
    FDragPosition = std::min<double>(std::max<double>(FDragPosition, FDragInfo.nMin), last);
    // The rounded position goes to TrackThumb, which a subclass may override.
    TrackThumb(FDragVertical, static_cast<int>(std::lround(FDragPosition)));
}

void TskScrollSubclass::TrackThumb(bool vertical, int position)
{
    // The position rides in the high word of wParam, as in a platform SB_THUMBTRACK message.
    PostMessageA(Window(), vertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, static_cast<WORD>(position)), 0);
}

void TskScrollSubclass::MouseMove(POINT point)
{
    // While dragging, the drag is advanced first. Hot parts are then worked out again from the
    // same point.
    if (States.Get("lbtndown") && FStates[Index(FDragVertical)].Pressed == spThumb)
        DragThumb(point);
    bool vertical = true;
    TskScrollPart part = spNone;
    const bool onBar = HitTest(point, vertical, part);
    bool changed = false;
    for (bool bar : {true, false}) {
        TBarState& state = FStates[Index(bar)];
        // A part is hot only on the bar under the cursor, and not while that same part is pressed.
        // The overlays are repainted only when some hot part changed.
        const TskScrollPart hot = onBar && vertical == bar && state.Pressed != part ? part : spNone;
        changed = changed || hot != state.Hot;
        state.Hot = hot;
    }
    if (changed)
        InvalidateOverlays();
}

void TskScrollSubclass::ButtonUp(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    TBarState& dragState = FStates[Index(FDragVertical)];
    const bool thumb = States.Get("lbtndown") && dragState.Pressed == spThumb;
    if (thumb) {
        States.Set("lbtndown", false);
        dragState.Pressed = spNone;
        // Only the client-area button-up, which arrives under capture, releases it. It then sends
        // SB_ENDSCROLL so the control finishes the scroll.
        if (message == WM_LBUTTONUP) {
            ReleaseCapture();
            SendMessageA(Window(), FDragVertical ? WM_VSCROLL : WM_HSCROLL, SB_ENDSCROLL, 0);
        }
        result = 0;
        Handled = true;
    } else {
        // Any arrow press ends here, and the message goes on to the control. The overlays are
        // invalidated after both branches.
        for (TBarState& state : FStates)
            state.Pressed = spNone;
        result = CallPrevious(message, wParam, lParam);
        Handled = true;
        if (message == WM_LBUTTONUP)
            States.Set("lbtndown", false);
    }
    InvalidateOverlays();
}

void TskScrollSubclass::Dispatch(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_MOUSEWHEEL:
    case WM_KEYDOWN:
    case WM_NCPAINT:
        // These can scroll or redraw the control's frame, so the control handles them first and
        // the overlays repaint afterwards.
        result = CallPrevious(message, wParam, lParam);
        Handled = true;
        InvalidateOverlays();
        break;
    case WM_SIZE:
    case WM_WINDOWPOSCHANGED:
        // After a size or move the bars may have moved, been added or been removed, so the
        // overlays are placed again.
        result = CallPrevious(message, wParam, lParam);
        Handled = true;
        Reposition();
        break;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
        ButtonDown(message, wParam, lParam, result);
        break;
    case WM_NCMOUSEMOVE:
        MouseMove(WindowPoint(lParam, false));
        break;
    case WM_MOUSEMOVE:
        MouseMove(WindowPoint(lParam, true));
        break;
    case WM_LBUTTONUP:
    case WM_NCLBUTTONUP:
        ButtonUp(message, wParam, lParam, result);
        break;
    case WM_CAPTURECHANGED:
        // Losing capture clears pressed arrows. A thumb drag keeps its pressed state until
        // ButtonUp.
        for (TBarState& state : FStates)
            if (state.Pressed != spThumb)
                state.Pressed = spNone;
        InvalidateOverlays();
        break;
    case WM_MOUSELEAVE:
    case WM_NCMOUSELEAVE:
        States.Set("mouseincontrol", false);
        for (TBarState& state : FStates)
            state.Hot = spNone;
        InvalidateOverlays();
        break;
    case WM_SKINPAINTREQUEST:
        // The request counts only when it carries the key. Answering with the key tells the sender
        // it was handled, and the bars are painted only when a DC comes in wParam.
        if (lParam == SkinPaintRequestKey) {
            if (wParam != 0)
                PaintSkin(reinterpret_cast<HDC>(wParam));
            result = SkinPaintRequestKey;
            Handled = true;
        }
        break;
    default:
        TskSubclass::Dispatch(message, wParam, lParam, result);
        break;
    }
}
