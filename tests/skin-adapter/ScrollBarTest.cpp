// A memo's scroll bar skinned through overlay windows: where the overlay sits, what it shows,
// and the thumb dragged with real messages.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "AdapterTestSkin.h"
#include "Form.h"
#include "HookChain.h"
#include "ScratchFolder.h"
#include "ScrollSubclass.h"
#include "SkinAdapter.h"
#include "SkinData.h"
#include "SkinManager.h"
#include "SkinTestImages.h"
#include "StdControls.h"
#include "UiTestSupport.h"

namespace {
class ScrollBars : public ApplicationTest {
protected:
    ScrollBars() : ApplicationTest("ScrollBars") {}

    void SetUp() override
    {
        ApplicationTest::SetUp();
        Skin = new TSkinData(Application);
        Skin->LoadFromFile(AdapterSkin::Write(Folder.Path()));
        // Puts the cursor at the screen's corner, off the form placed at 100,100, so no hover
        // state changes the pixels the tests read.
        SetCursorPos(0, 0);
        Form = new TForm(Application);
        Form->SetBorderStyle(bsNone);
        Form->SetClientSize(300, 200);
        Form->MoveTo(100, 100);
        Memo = new TMemo(Form);
        Memo->SetName("mmLog");
        Memo->SetParent(Form);
        Memo->SetBounds(10, 10, 200, 120);
        // With 100 lines in a 120-pixel memo the vertical bar has a range to scroll through.
        Memo->SetScrollBars(ssVertical);
        std::vector<std::string> lines;
        for (int line = 1; line <= 100; ++line)
            lines.push_back("line " + std::to_string(line));
        Memo->SetLines(lines);
        Adapter = new TskSkinAdapter(Form);
        // Lists only the memo, in upper case, under the scroll kind, so the scroll subclass is the
        // only one the manager makes here.
        Adapter->SetNames(skScroll, {"MMLOG"});
        Adapter->SetSkinData(Skin);
        Form->CreateHandle();
        Form->Show();
        // Paints before any test reads pixels, so the first capture already shows the skin.
        PaintNow(Form->Handle());
    }

    // The platform's vertical bar of the memo, in the form's client coordinates.
    RECT PlatformBar() const
    {
        SCROLLBARINFO info = {};
        info.cbSize = sizeof(info);
        GetScrollBarInfo(Memo->Handle(), OBJID_VSCROLL, &info);
        // rcScrollBar comes back in screen coordinates; mapping from the null window treats the
        // RECT as two points and turns it into form client coordinates.
        MapWindowPoints(nullptr, Form->Handle(), reinterpret_cast<POINT*>(&info.rcScrollBar), 2);
        return info.rcScrollBar;
    }

    HWND Overlay(bool vertical) const
    {
        // Asks the adapter's manager for the memo's subclass and needs it to be the scroll kind;
        // any other kind, or no subclass, gives a null overlay.
        auto* subclass = dynamic_cast<TskScrollSubclass*>(Adapter->Manager()->SubclassOf(Memo->Handle()));
        return subclass != nullptr ? subclass->Overlay(vertical) : nullptr;
    }

    COLORREF Pixel(int x, int y) const
    {
        // Repaints before capturing, so the pixel shows the state after the last message, not a
        // stale frame.
        PaintNow(Form->Handle());
        return TCapture(Form->Handle()).Pixel(x, y);
    }

    SCROLLINFO Range() const
    {
        SCROLLINFO info = {};
        info.cbSize = sizeof(info);
        info.fMask = SIF_ALL;
        GetScrollInfo(Memo->Handle(), SB_VERT, &info);
        return info;
    }

    TScratchFolder Folder;
    TSkinData* Skin = nullptr;
    TForm* Form = nullptr;
    TMemo* Memo = nullptr;
    TskSkinAdapter* Adapter = nullptr;
};

bool SameRect(const RECT& a, const RECT& b)
{
    return EqualRect(&a, &b) != FALSE;
}
} // namespace

TEST_F(ScrollBars, TheOverlaySitsOnThePlatformsBarAndFollowsTheControl)
{
    ASSERT_NE(Overlay(true), nullptr);
    EXPECT_TRUE(IsWindowVisible(Overlay(true)));
    EXPECT_FALSE(IsWindowVisible(Overlay(false)));
    EXPECT_TRUE(SameRect(ChildRect(Overlay(true)), PlatformBar()));
    // Mouse input goes through the overlay to the memo below.
    const RECT bar = PlatformBar();
    POINT centre = {(bar.left + bar.right) / 2, (bar.top + bar.bottom) / 2};
    ClientToScreen(Form->Handle(), &centre);
    // The overlay must let hit-testing through: the window at the bar's centre is the memo itself,
    // so the platform still handles clicks there.
    EXPECT_EQ(WindowFromPoint(centre), Memo->Handle());

    // Moving and then resizing the memo must carry the overlay with the bar; both changes are
    // checked.
    Memo->SetBounds(40, 30, 200, 120);
    EXPECT_TRUE(SameRect(ChildRect(Overlay(true)), PlatformBar()));
    Memo->SetBounds(40, 30, 220, 150);
    EXPECT_TRUE(SameRect(ChildRect(Overlay(true)), PlatformBar()));
}

TEST_F(ScrollBars, ArrowsTrackAndThumbAreDrawnFromTheBarPicture)
{
    const RECT bar = PlatformBar();
    const int x = (bar.left + bar.right) / 2;
    const int side = bar.right - bar.left;
    SCROLLBARINFO info = {};
    info.cbSize = sizeof(info);
    GetScrollBarInfo(Memo->Handle(), OBJID_VSCROLL, &info);
    const TCapture capture(Form->Handle());
    capture.Save(Folder.Path() + "scroll.bmp");
    EXPECT_EQ(capture.Pixel(x, bar.top + side / 2), AdapterSkin::ScrollUp);
    EXPECT_EQ(capture.Pixel(x, bar.bottom - side / 2), AdapterSkin::ScrollDown);
    // xyThumbTop and xyThumbBottom are offsets from the bar's top, so their midpoint is added to
    // bar.top.
    EXPECT_EQ(capture.Pixel(x, bar.top + (info.xyThumbTop + info.xyThumbBottom) / 2), AdapterSkin::ScrollThumb);
    // Two pixels above the down arrow, taking the arrow as square with side equal to the bar's
    // width, where the track shows.
    EXPECT_EQ(capture.Pixel(x, bar.bottom - side - 2), AdapterSkin::ScrollTrack);
}

TEST_F(ScrollBars, AThumbDragNeverPostsAPositionOutsideTheRange)
{
    std::vector<int> posted;
    // The hook only records each thumb-track position and returns false, so the memo still handles
    // every message.
    TskHook recorder(
        Memo->Handle(),
        [&posted](TskHook&, UINT message, WPARAM wParam, LPARAM, LRESULT&) {
            if (message == WM_VSCROLL && LOWORD(wParam) == SB_THUMBTRACK)
                posted.push_back(HIWORD(wParam));
            return false;
        },
        [](TskHook&) {});
    SCROLLBARINFO info = {};
    info.cbSize = sizeof(info);
    GetScrollBarInfo(Memo->Handle(), OBJID_VSCROLL, &info);
    const POINT thumb = {(info.rcScrollBar.left + info.rcScrollBar.right) / 2,
                         info.rcScrollBar.top + (info.xyThumbTop + info.xyThumbBottom) / 2};
    // The thumb point is built from screen-coordinate info, and the non-client press starts the
    // drag; the capture check below shows the drag took the mouse.
    SendMessageA(Memo->Handle(), WM_NCLBUTTONDOWN, HTVSCROLL, MAKELPARAM(thumb.x, thumb.y));
    const RECT bar = PlatformBar();
    EXPECT_EQ(Pixel((bar.left + bar.right) / 2, bar.top + (info.xyThumbTop + info.xyThumbBottom) / 2),
              AdapterSkin::ScrollThumbPressed);
    EXPECT_EQ(GetCapture(), Memo->Handle());
    // Far past the bottom, then far past the top, in steps.
    for (int y : {40, 400, 2000, 30000, -30000, 10})
        SendMessageA(Memo->Handle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(50, static_cast<WORD>(static_cast<short>(y))));
    PumpFor(100);
    SendMessageA(Memo->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(50, 10));
    EXPECT_EQ(GetCapture(), nullptr);
    const SCROLLINFO range = Range();
    // The highest position a page can start at: for example nMax 99 and nPage 10 give 90.
    const int last = range.nMax - static_cast<int>(range.nPage) + 1;
    ASSERT_FALSE(posted.empty());
    for (int position : posted) {
        EXPECT_GE(position, range.nMin);
        EXPECT_LE(position, last);
    }
    // The drag must reach both ends exactly, not just stay inside them.
    EXPECT_EQ(*std::max_element(posted.begin(), posted.end()), last);
    EXPECT_EQ(*std::min_element(posted.begin(), posted.end()), range.nMin);
}

TEST_F(ScrollBars, TheDownArrowScrollsWithTheSystemsAutoRepeat)
{
    const RECT bar = PlatformBar();
    POINT arrow = {(bar.left + bar.right) / 2, bar.bottom - (bar.right - bar.left) / 2};
    ClientToScreen(Form->Handle(), &arrow);
    // Brings the form to the front so the real input below reaches it.
    SetForegroundWindow(Form->Handle());
    SetCursorPos(arrow.x, arrow.y);
    PumpFor(100);
    // Real input, not a sent message, so the system's own tracking and repeat run.
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    // The system's own scrolling loop runs until the button goes up.
    std::thread release([] {
        Sleep(1000);
        mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    });
    // Pumps longer than the thread's one-second hold, so the release comes while messages are
    // still being handled.
    PumpFor(1500);
    release.join();
    SetCursorPos(0, 0);
    // One press scrolls one line; held, the repeat scrolls on.
    EXPECT_GT(SendMessageA(Memo->Handle(), EM_GETFIRSTVISIBLELINE, 0, 0), 3);
}
