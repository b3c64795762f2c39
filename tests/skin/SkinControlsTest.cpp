// A skinned borderless form with a caption strip and image buttons, shown under the X server
// and read back pixel by pixel; the buttons driven with real mouse messages.

#include <gtest/gtest.h>

#include <memory>

#include "Form.h"
#include "ScratchFolder.h"
#include "SkinButton.h"
#include "SkinData.h"
#include "SkinForm.h"
#include "SkinPanel.h"
#include "SkinTestForms.h"
#include "SkinTestImages.h"
#include "TestSkin.h"
#include "UiTestSupport.h"

namespace {
const COLORREF OwnNormal = RGB(0x11, 0x22, 0x33);
const COLORREF OwnHot = RGB(0x44, 0x55, 0x66);
const COLORREF OwnPressed = RGB(0x77, 0x88, 0x99);

class SkinControls : public ApplicationTest {
protected:
    SkinControls() : ApplicationTest("SkinControls") {}

    void SetUp() override
    {
        ApplicationTest::SetUp();
        Skin = new TSkinData(Application);
        Skin->LoadFromFile(TestSkin::Write(Folder.Path()));
        Form = new TForm(Application);
        Form->SetBorderStyle(bsNone);
        Form->SetClientSize(320, 100);
        Form->MoveTo(200, 200);
        SkinForm = new TSkinForm(Form);
        SkinForm->SetSkinData(Skin);
        Caption = new TSkinPanel(Form);
        Caption->SetParent(Form);
        Caption->SetBounds(40, 3, 200, 30);
        Caption->SetSkinElement("caption_panel");
        Caption->SetSkinData(Skin);
        Own = MakeButton(260, 1, 36, 15);
        Own->SetImage(sbsNormal, SolidBitmap(36, 15, OwnNormal));
        Own->SetImage(sbsHot, SolidBitmap(36, 15, OwnHot));
        Own->SetImage(sbsPressed, SolidBitmap(36, 15, OwnPressed));
        FromSkin = MakeButton(260, 40, 26, 15);
        // The cursor away from the buttons, so that none starts hot; the X server reports the
        // move a moment later.
        SetCursorPos(0, 0);
        PumpFor(300);
        Form->CreateHandle();
        Form->Show();
    }

    TSkinButton* MakeButton(int left, int top, int width, int height)
    {
        auto* button = new TSkinButton(Form);
        button->SetParent(Form);
        button->SetBounds(left, top, width, height);
        button->SetSkinData(Skin);
        button->OnClick = [this](TComponent*) { ++Clicks; };
        return button;
    }

    // The button's centre pixel in a capture of the form.
    COLORREF Centre(const TSkinButton* button) const
    {
        return TCapture(Form->Handle()).Pixel(button->Left() + button->Width() / 2, button->Top() + button->Height() / 2);
    }

    void PointCursorAt(const TSkinButton* button) const
    {
        POINT centre = {button->Width() / 2, button->Height() / 2};
        ClientToScreen(button->Handle(), &centre);
        SetCursorPos(centre.x, centre.y);
    }

    TScratchFolder Folder;
    TSkinData* Skin = nullptr;
    TForm* Form = nullptr;
    TSkinForm* SkinForm = nullptr;
    TSkinPanel* Caption = nullptr;
    TSkinButton* Own = nullptr;
    TSkinButton* FromSkin = nullptr;
    int Clicks = 0;
};

LPARAM At(int x, int y)
{
    return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
}
} // namespace

TEST_F(SkinControls, WindowShowsTheSkinsBitmapsWhereTheyBelong)
{
    // Borderless: the client area is the whole window.
    RECT window;
    GetWindowRect(Form->Handle(), &window);
    EXPECT_EQ(window.right - window.left, 320);
    EXPECT_EQ(window.bottom - window.top, 100);
    const TCapture capture(Form->Handle());
    capture.Save(Folder.Path() + "form.bmp");
    EXPECT_EQ(capture.Pixel(5, 80), TestSkin::Form);
    // The caption strip's nine-grid: one-pixel rows at top and bottom, the middle stretched.
    EXPECT_EQ(capture.Pixel(140, 3), TestSkin::CaptionTop);
    EXPECT_EQ(capture.Pixel(140, 4), TestSkin::CaptionMiddle);
    EXPECT_EQ(capture.Pixel(41, 31), TestSkin::CaptionMiddle);
    EXPECT_EQ(capture.Pixel(239, 32), TestSkin::CaptionBottom);
    EXPECT_EQ(capture.Pixel(140, 33), TestSkin::Form);
    EXPECT_EQ(capture.Pixel(261, 2), OwnNormal);
    EXPECT_EQ(capture.Pixel(273, 47), TestSkin::ButtonNormal);
}

TEST_F(SkinControls, ButtonsShowHotAndPressedImagesAndClickOnReleaseInside)
{
    for (TSkinButton* button : {Own, FromSkin}) {
        const bool own = button == Own;
        PointCursorAt(button);
        SendMessageA(button->Handle(), WM_MOUSEMOVE, 0, At(5, 5));
        EXPECT_EQ(button->State(), sbsHot);
        EXPECT_EQ(Centre(button), own ? OwnHot : TestSkin::ButtonHot);
        SendMessageA(button->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
        EXPECT_EQ(Centre(button), own ? OwnPressed : TestSkin::ButtonPressed);
        // The button takes no focus from a click.
        EXPECT_NE(GetFocus(), button->Handle());
        EXPECT_EQ(Clicks, 0);
        SendMessageA(button->Handle(), WM_LBUTTONUP, 0, At(5, 5));
        EXPECT_EQ(Clicks, 1);
        EXPECT_EQ(Centre(button), own ? OwnHot : TestSkin::ButtonHot);

        // Pressed, then released away from the button: no click.
        SendMessageA(button->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
        SendMessageA(button->Handle(), WM_MOUSEMOVE, MK_LBUTTON, At(-30, 40));
        EXPECT_EQ(button->State(), sbsHot);
        SendMessageA(button->Handle(), WM_LBUTTONUP, 0, At(-30, 40));
        EXPECT_EQ(Clicks, 1);
        EXPECT_EQ(GetCapture(), nullptr);
        Clicks = 0;
    }
    // A release without a press on the button is no click either.
    SendMessageA(Own->Handle(), WM_LBUTTONUP, 0, At(5, 5));
    EXPECT_EQ(Clicks, 0);
}

TEST_F(SkinControls, ButtonShowsTheHandCursor)
{
    PointCursorAt(Own);
    SendMessageA(Own->Handle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(Own->Handle()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_HAND));
}

TEST_F(SkinControls, WithoutSkinDataControlsKeepThePlatformsLook)
{
    Skin->Clear();
    const TCapture capture(Form->Handle());
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    EXPECT_EQ(capture.Pixel(140, 15), face);
    EXPECT_EQ(capture.Pixel(273, 47), face);
    // Own images need no skin.
    EXPECT_EQ(capture.Pixel(270, 8), OwnNormal);
}

TEST_F(SkinControls, FramedFormGetsItsFrameCaptionAndBorderIconsFromTheSkin)
{
    TForm* framed = ShowFramedForm(Application, Skin, 200, 100, POINT{250, 350}, "Framed");
    int closes = 0;
    framed->OnClose = [&closes](TComponent*, TCloseAction&) { ++closes; };
    // The frame has the platform's geometry for the style, so the client size is kept.
    EXPECT_EQ(framed->ClientWidth(), 200);
    EXPECT_EQ(framed->ClientHeight(), 100);
    RECT frame = {0, 0, 0, 0};
    AdjustWindowRectEx(&frame, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, FALSE, 0);
    const int border = frame.bottom;
    const int iconSize = -frame.top - border - 4;
    const int width = framed->Width();
    const POINT close = {width - frame.right - 2 - iconSize / 2, border + 2 + iconSize / 2};
    const POINT minimise = {close.x - iconSize - 2, close.y};
    const auto screen = [framed](POINT point) {
        return MAKELPARAM(framed->Left() + point.x, framed->Top() + point.y);
    };
    const auto hit = [&](POINT point) { return SendMessageA(framed->Handle(), WM_NCHITTEST, 0, screen(point)); };
    EXPECT_EQ(hit(close), HTCLOSE);
    EXPECT_EQ(hit(minimise), HTMINBUTTON);
    EXPECT_EQ(hit(POINT{20, close.y}), HTCAPTION);
    EXPECT_EQ(hit(POINT{20, -frame.top + 20}), HTCLIENT);

    const TCapture window = TCapture::WholeWindow(framed->Handle());
    window.Save(Folder.Path() + "framed.bmp");
    // Between the caption text and the icons.
    EXPECT_EQ(window.Pixel(minimise.x - iconSize - 4, close.y), TestSkin::FrameCaption);
    EXPECT_EQ(window.Pixel(close.x, close.y), TestSkin::CloseNormal);
    // No skin element for the minimise icon: the platform's caption button.
    EXPECT_NE(window.Pixel(minimise.x - iconSize / 2 + 1, minimise.y), TestSkin::FrameCaption);
    // The client area is the form's own background.
    EXPECT_EQ(window.Pixel(20, -frame.top + 20), TestSkin::Form);

    // Pressed, then released away from the icon: nothing happens.
    const LPARAM clientClose = MAKELPARAM(close.x - frame.right, close.y + frame.top);
    SendMessageA(framed->Handle(), WM_NCLBUTTONDOWN, HTCLOSE, screen(close));
    EXPECT_EQ(TCapture::WholeWindow(framed->Handle()).Pixel(close.x, close.y), TestSkin::ClosePressed);
    SendMessageA(framed->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(20, 20));
    EXPECT_EQ(TCapture::WholeWindow(framed->Handle()).Pixel(close.x, close.y), TestSkin::CloseNormal);
    EXPECT_EQ(closes, 0);
    // Pressed and released on it: the form closes, as through the platform's close button.
    SendMessageA(framed->Handle(), WM_NCLBUTTONDOWN, HTCLOSE, screen(close));
    SendMessageA(framed->Handle(), WM_LBUTTONUP, 0, clientClose);
    PumpFor(100);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(IsWindowVisible(framed->Handle()));
    delete framed;
}
