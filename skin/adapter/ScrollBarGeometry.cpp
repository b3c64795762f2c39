/*
 * Measures a window's vertical or horizontal scroll bar with GetScrollBarInfo, looked up once in
 * user32, and splits it into arrows, track and thumb in the window's own coordinates. A missing
 * call, a failed call, or a hidden or empty bar returns the default geometry with Visible false.
 */
#include "ScrollBarGeometry.h"

namespace {
using TGetScrollBarInfo = BOOL(WINAPI*)(HWND, LONG, PSCROLLBARINFO);
const DWORD InvisibleState = 0x8000;
const DWORD UnavailableState = 0x1;

TGetScrollBarInfo GetScrollBarInfoFunction()
{
    // Found on the first call and kept for the process; nullptr when user32 does not export the
    // call.
    static const auto function = reinterpret_cast<TGetScrollBarInfo>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), "GetScrollBarInfo")));
    return function;
}
} // namespace

bool CanMeasureScrollBars()
{
    return GetScrollBarInfoFunction() != nullptr;
}

TScrollBarGeometry ScrollBarGeometry(HWND window, bool vertical)
{
    TScrollBarGeometry geometry;
    const TGetScrollBarInfo getInfo = GetScrollBarInfoFunction();
    SCROLLBARINFO info = {};
    info.cbSize = sizeof(info);
    if (getInfo == nullptr || !getInfo(window, vertical ? OBJID_VSCROLL : OBJID_HSCROLL, &info)
        || (info.rgstate[0] & InvisibleState) != 0 || IsRectEmpty(&info.rcScrollBar))
        return geometry;
    RECT windowRect;
    GetWindowRect(window, &windowRect);
    geometry.Visible = true;
    geometry.Disabled = (info.rgstate[0] & UnavailableState) != 0;
    geometry.Bar = info.rcScrollBar;
    // The platform gives screen coordinates, so subtracting the window's corner makes them
    // relative to it: a bar at screen x 510 in a window at 500 lands at 10.
    OffsetRect(&geometry.Bar, -windowRect.left, -windowRect.top);
    const RECT& bar = geometry.Bar;
    if (vertical) {
        // Each arrow is a square of the bar's breadth: a vertical bar 17 wide and 200 high gets
        // arrows 0–17 and 183–200 and a track 17–183. The thumb offsets count from the bar's
        // start.
        const int side = bar.right - bar.left;
        geometry.Arrow1 = {bar.left, bar.top, bar.right, bar.top + side};
        geometry.Arrow2 = {bar.left, bar.bottom - side, bar.right, bar.bottom};
        geometry.Track = {bar.left, bar.top + side, bar.right, bar.bottom - side};
        geometry.Thumb = {bar.left, bar.top + info.xyThumbTop, bar.right, bar.top + info.xyThumbBottom};
    } else {
        const int side = bar.bottom - bar.top;
        geometry.Arrow1 = {bar.left, bar.top, bar.left + side, bar.bottom};
        geometry.Arrow2 = {bar.right - side, bar.top, bar.right, bar.bottom};
        geometry.Track = {bar.left + side, bar.top, bar.right - side, bar.bottom};
        geometry.Thumb = {bar.left + info.xyThumbTop, bar.top, bar.left + info.xyThumbBottom, bar.bottom};
    }
    // Equal thumb edges mean no thumb is shown, so nothing draws or hits it.
    if (info.xyThumbTop == info.xyThumbBottom)
        SetRectEmpty(&geometry.Thumb);
    return geometry;
}
