// The skin form on a real borderless window: snapping to the work area, dragging by the
// background, resizing at the edges, border icons and minimising.

#include <gtest/gtest.h>

#include "Form.h"
#include "SkinForm.h"
#include "UiTestSupport.h"

namespace {
// A 300x200 borderless form at (300, 250), draggable, snapping within 10 pixels and showing a
// minimise icon. The skin is set up before the handle is created and the form shown. Work is the
// work area of the monitor nearest the form, the target every snap is measured against.
class SkinFormWindow : public ApplicationTest {
protected:
    SkinFormWindow() : ApplicationTest("SkinFormWindow") {}

    void SetUp() override
    {
        ApplicationTest::SetUp();
        Form = new TForm(Application);
        // With no border the window size is the client size, so the cases below take the right
        // edge as left + 300 and the bottom as top + 200.
        Form->SetBorderStyle(bsNone);
        Form->SetClientSize(300, 200);
        Form->MoveTo(300, 250);
        Skin = new TSkinForm(Form);
        Skin->SetDraggAble(true);
        Skin->SetMagnetic(true);
        Skin->SetMagneticSize(10);
        Skin->SetBorderIcons(biMinimize);
        Form->CreateHandle();
        Form->Show();
        MONITORINFO monitor = {};
        monitor.cbSize = sizeof(monitor);
        // Runs after CreateHandle, since it needs the window handle to pick the monitor.
        GetMonitorInfoA(MonitorFromWindow(Form->Handle(), MONITOR_DEFAULTTONEAREST), &monitor);
        Work = monitor.rcWork;
    }

    TForm* Form = nullptr;
    TSkinForm* Skin = nullptr;
    RECT Work = {};
};
} // namespace

TEST_F(SkinFormWindow, SnapsToTheWorkAreaWithin10PixelsAndNotAt11)
{
    struct Case {
        int Left;
        int Top;
        int ExpectedLeft;
        int ExpectedTop;
    };
    // Centres the form on the other axis, so only the edge under test is near enough to snap.
    const int middleX = (Work.left + Work.right) / 2 - 150;
    const int middleY = (Work.top + Work.bottom) / 2 - 100;
    // 10 pixels inside or outside an edge snaps and 11 does not. The right and bottom cases
    // compare left + 300 and top + 200 with the work area. The last case shows 9 pixels from the
    // bottom snapping too.
    const Case cases[] = {
        {Work.left + 10, middleY, Work.left, middleY},
        {Work.left + 11, middleY, Work.left + 11, middleY},
        {Work.left - 10, middleY, Work.left, middleY},
        {middleX, Work.top + 10, middleX, Work.top},
        {middleX, Work.top + 11, middleX, Work.top + 11},
        {Work.right - 300 - 10, middleY, Work.right - 300, middleY},
        {Work.right - 300 - 11, middleY, Work.right - 300 - 11, middleY},
        {middleX, Work.bottom - 200 - 9, middleX, Work.bottom - 200},
    };
    for (const Case& c : cases) {
        // The test expects snapping during MoveTo itself, so Left and Top are read straight after
        // the move.
        Form->MoveTo(c.Left, c.Top);
        EXPECT_EQ(Form->Left(), c.ExpectedLeft) << c.Left << "," << c.Top;
        EXPECT_EQ(Form->Top(), c.ExpectedTop) << c.Left << "," << c.Top;
    }
    Skin->SetMagnetic(false);
    // With magnetism off, 5 pixels from the edge is kept as it is.
    Form->MoveTo(Work.left + 5, middleY);
    EXPECT_EQ(Form->Left(), Work.left + 5);
}

TEST_F(SkinFormWindow, EdgesBeingResizedSnapToo)
{
    Skin->SetSizeable(true);
    // The right edge is 8 pixels short of the work area. The handler edits the RECT passed through
    // lParam in place, so the result is read back from sizing. Left, the edge not being dragged,
    // must stay at 300.
    RECT sizing = {300, 250, Work.right - 8, 450};
    SendMessageA(Form->Handle(), WM_SIZING, WMSZ_RIGHT, reinterpret_cast<LPARAM>(&sizing));
    EXPECT_EQ(sizing.right, Work.right);
    EXPECT_EQ(sizing.left, 300);
    // At 11 pixels the dragged edge is left alone.
    sizing = RECT{300, 250, Work.right - 11, 450};
    SendMessageA(Form->Handle(), WM_SIZING, WMSZ_RIGHT, reinterpret_cast<LPARAM>(&sizing));
    EXPECT_EQ(sizing.right, Work.right - 11);
}

TEST_F(SkinFormWindow, DragFollowsTheCursor)
{
    // Each step moves the cursor by (37, 23), and the form must move by the same from (300, 250);
    // step 2 puts it at (374, 296). lParam stays (100, 50) throughout, so the movement must come
    // from the screen cursor position.
    SetCursorPos(400, 300);
    SendMessageA(Form->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 50));
    EXPECT_TRUE(Skin->Dragging());
    for (int step = 1; step <= 3; ++step) {
        SetCursorPos(400 + 37 * step, 300 + 23 * step);
        SendMessageA(Form->Handle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(100, 50));
        EXPECT_EQ(Form->Left(), 300 + 37 * step);
        EXPECT_EQ(Form->Top(), 250 + 23 * step);
    }
    SendMessageA(Form->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(100, 50));
    EXPECT_FALSE(Skin->Dragging());
    // After the button is up, moving the cursor leaves the form at the last step's 300 + 111.
    SetCursorPos(300, 200);
    SendMessageA(Form->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(100, 50));
    EXPECT_EQ(Form->Left(), 300 + 37 * 3);

    // Not draggable: a press moves nothing.
    Skin->SetDraggAble(false);
    SendMessageA(Form->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 50));
    EXPECT_FALSE(Skin->Dragging());
}

TEST_F(SkinFormWindow, SizeableFormIsResizedAtItsEdges)
{
    // WM_NCHITTEST takes screen coordinates, so the form-relative offsets are added to the form's
    // position.
    const auto hit = [this](int x, int y) {
        return SendMessageA(Form->Handle(), WM_NCHITTEST, 0, MAKELPARAM(Form->Left() + x, Form->Top() + y));
    };
    // Before sizing is enabled, even an edge pixel counts as client.
    EXPECT_EQ(hit(1, 100), HTCLIENT);
    Skin->SetSizeable(true);
    struct Case {
        int X;
        int Y;
        LRESULT Expected;
    };
    // The resize band reaches x 1 and x 298 but not x 4, and y 0 and y 199. The pixels at (0, 0)
    // and (299, 199) are corners.
    const Case cases[] = {
        {1, 100, HTLEFT},       {298, 100, HTRIGHT},      {150, 0, HTTOP},           {150, 199, HTBOTTOM},
        {0, 0, HTTOPLEFT},      {299, 199, HTBOTTOMRIGHT}, {150, 100, HTCLIENT},     {4, 100, HTCLIENT},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hit(c.X, c.Y), c.Expected) << c.X << "," << c.Y;
    // Client size stays the window size: the frame is the edge itself.
    EXPECT_EQ(Form->ClientWidth(), Form->Width());
    Skin->SetSizeable(false);
    EXPECT_EQ(hit(1, 100), HTCLIENT);
}

TEST_F(SkinFormWindow, BorderIconsAndMinimise)
{
    // biMinimize alone gives a minimise box but no maximise box, and bsNone gives no caption.
    const LONG_PTR style = GetWindowLongPtrA(Form->Handle(), GWL_STYLE);
    EXPECT_NE(style & WS_MINIMIZEBOX, 0);
    EXPECT_EQ(style & WS_MAXIMIZEBOX, 0);
    EXPECT_EQ(style & WS_CAPTION, 0);
    Skin->SetWindowState(wsMinimized);
    EXPECT_TRUE(IsIconic(Form->Handle()));
    EXPECT_EQ(Skin->WindowState(), wsMinimized);
    // A minimised window is not snapped back anywhere.
    Skin->SetWindowState(wsNormal);
    EXPECT_FALSE(IsIconic(Form->Handle()));
    // Restoring must bring back the position from SetUp, (300, 250).
    EXPECT_EQ(Form->Left(), 300);
    EXPECT_EQ(Form->Top(), 250);
}
