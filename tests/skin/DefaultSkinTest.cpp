// The default skin and the caption buttons' images on a window laid out like the main
// window's top edge: the colours the user sees. With VOKARO_CAPTURE_DIR set, the captures are
// kept there as bitmaps for a person to look at.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "ExtControls.h"
#include "Form.h"
#include "SkinButton.h"
#include "SkinData.h"
#include "SkinForm.h"
#include "SkinPanel.h"
#include "SkinTestForms.h"
#include "SkinTestImages.h"
#include "StdControls.h"
#include "UiTestSupport.h"

namespace {
// Expected colours of the default skin: the dark frame and strip, the close button's hover red,
// and the light body.
const COLORREF Slate = RGB(0x1F, 0x23, 0x2A);
const COLORREF Alert = RGB(0xD9, 0x44, 0x3A);
const COLORREF Body = RGB(0xF5, 0xF6, 0xF8);

// Saves only when the variable is set. The folder and name are joined with a backslash.
void Keep(const TCapture& capture, const char* name)
{
    const char* folder = std::getenv("VOKARO_CAPTURE_DIR");
    if (folder != nullptr)
        capture.Save(std::string(folder) + "\\" + name);
}

class DefaultSkin : public ApplicationTest {
protected:
    DefaultSkin() : ApplicationTest("DefaultSkin") {}

    void SetUp() override
    {
        ApplicationTest::SetUp();
        // The cursor is parked in a corner and messages are pumped before the buttons exist, so
        // none of them starts hot.
        SetCursorPos(0, 0);
        PumpFor(300);
        Skin = new TSkinData(Application);
        // The default skin is loaded before any control is given it.
        Skin->LoadFromFile(std::string(VOKARO_DEFAULT_SKIN) + "\\skin.ini");
        Form = new TForm(Application);
        Form->SetBorderStyle(bsNone);
        Form->SetClientSize(400, 120);
        Form->MoveTo(150, 150);
        auto* skinForm = new TSkinForm(Form);
        skinForm->SetSkinData(Skin);
        auto* caption = new TSkinPanel(Form);
        caption->SetParent(Form);
        caption->SetBounds(60, 3, 250, 15);
        caption->SetSkinData(Skin);
        caption->SetSkinElement("caption_panel");
        caption->SetText("Vokaro");
        // Buttons sit along the top edge, 1 pixel down and 15 high. The close button spans x 362
        // to 397 of the 400-wide client.
        Option = AddButton(310, 26, "BTNOPTION");
        AddButton(336, 26, "BTNMINIMIZE");
        Close = AddButton(362, 36, "BTNCLOSE");
        Form->CreateHandle();
        Form->Show();
    }

    TSkinButton* AddButton(int left, int width, const std::string& images)
    {
        auto* button = new TSkinButton(Form);
        button->SetParent(Form);
        button->SetBounds(left, 1, width, 15);
        button->SetSkinData(Skin);
        // The three state images are named by suffix. For example, BTNCLOSE gives BTNCLOSENORMAL,
        // BTNCLOSEHOT and BTNCLOSEPRESSED.
        button->LoadImages(images + "NORMAL", images + "HOT", images + "PRESSED");
        return button;
    }

    TSkinData* Skin = nullptr;
    TForm* Form = nullptr;
    TSkinButton* Option = nullptr;
    TSkinButton* Close = nullptr;
};
} // namespace

TEST_F(DefaultSkin, DarkCaptionStripCrispButtonsLightBody)
{
    const TCapture capture(Form->Handle());
    Keep(capture, "default-skin.bmp");
    // The body inside a one-pixel dark frame.
    EXPECT_EQ(capture.Pixel(0, 60), Slate);
    // The bottom-right pixel of the 400 x 120 client.
    EXPECT_EQ(capture.Pixel(399, 119), Slate);
    EXPECT_EQ(capture.Pixel(20, 60), Body);
    // The strip behind the caption text, and the buttons' own backgrounds.
    EXPECT_EQ(capture.Pixel(62, 10), Slate);
    // x 311 lies in the option button (310 to 335) and x 363 in the close button, both 1 pixel
    // below the buttons' top edge.
    EXPECT_EQ(capture.Pixel(311, 2), Slate);
    EXPECT_EQ(capture.Pixel(363, 2), Slate);
    // The caption text is drawn: some pixel of the strip's middle differs from the strip.
    bool text = false;
    // Scans x 150 to 219 and y 6 to 15, inside the caption panel at x 60 to 309 and y 3 to 17. It
    // stops at the first pixel that differs from the strip.
    for (int x = 150; x < 220 && !text; ++x)
        for (int y = 6; y < 16 && !text; ++y)
            text = capture.Pixel(x, y) != Slate;
    EXPECT_TRUE(text);

    // In the close button's own coordinates: 18 is half of its 36-pixel width.
    POINT centre = {18, 7};
    ClientToScreen(Close->Handle(), &centre);
    SetCursorPos(centre.x, centre.y);
    // The real cursor is placed first, then the move is sent straight to the button, so its hot
    // image is drawn before the capture.
    SendMessageA(Close->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(18, 7));
    const TCapture hot(Form->Handle());
    Keep(hot, "default-skin-close-hot.bmp");
    EXPECT_EQ(hot.Pixel(363, 2), Alert);
    // Only the button under the cursor changes; the option button keeps its normal image.
    EXPECT_EQ(hot.Pixel(311, 2), Slate);
}

TEST_F(DefaultSkin, FramedFormHasTheDarkCaptionAndItsIcons)
{
    TForm* dialog = ShowFramedForm(Application, Skin, 300, 120, POINT{200, 320}, "Vokaro");
    const TCapture window = TCapture::WholeWindow(dialog->Handle());
    Keep(window, "default-skin-framed.bmp");
    RECT frame = {0, 0, 0, 0};
    // For an empty rectangle, AdjustWindowRectEx leaves top negative (caption plus border) and
    // bottom as the border width. Half their difference gives a row inside the caption band.
    // -frame.top + 40 is 40 rows into the client area in whole-window coordinates.
    AdjustWindowRectEx(&frame, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, FALSE, 0);
    const int bandMiddle = (frame.bottom - frame.top) / 2;
    EXPECT_EQ(window.Pixel(0, 50), Slate);
    EXPECT_EQ(window.Pixel(150, bandMiddle), Slate);
    EXPECT_EQ(window.Pixel(150, -frame.top + 40), Body);
    delete dialog;
}

namespace {
// Width and colour depth of each image of an icon resource, as its group lists them.
std::vector<std::pair<int, int>> IconImages(LPCSTR name)
{
    std::vector<std::pair<int, int>> images;
    // Type 14 is the icon group resource. Its 6-byte header holds the image count at bytes 4 and
    // 5, followed by 14-byte entries.
    HRSRC resource = FindResourceA(nullptr, name, MAKEINTRESOURCEA(14));
    if (resource == nullptr)
        return images;
    const auto* group = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, resource)));
    const int count = group[4] | (group[5] << 8);
    for (int i = 0; i < count; ++i) {
        const BYTE* entry = group + 6 + 14 * i;
        // Entry byte 0 is the width, where 0 stands for 256. Bytes 6 and 7 are the bit count.
        images.emplace_back(entry[0] == 0 ? 256 : entry[0], entry[6] | (entry[7] << 8));
    }
    return images;
}

SIZE BitmapSize(const std::string& name)
{
    // Loads from the program's own resources at the bitmap's own size. The zeroed BITMAP makes a
    // missing image read as 0 x 0.
    auto* bitmap = static_cast<HBITMAP>(LoadImageA(GetModuleHandleA(nullptr), name.c_str(), IMAGE_BITMAP, 0, 0, 0));
    BITMAP info = {};
    GetObjectA(bitmap, sizeof(info), &info);
    DeleteObject(bitmap);
    return SIZE{info.bmWidth, info.bmHeight};
}
} // namespace

TEST(ProgramImages, IconsAndButtonImagesHaveTheirSizes)
{
    // Four sizes at 32 bits for resource 1, and two 16-pixel images at 4 and 32 bits for the tray
    // icon.
    const std::vector<std::pair<int, int>> program = {{16, 32}, {32, 32}, {48, 32}, {256, 32}};
    EXPECT_EQ(IconImages(MAKEINTRESOURCEA(1)), program);
    const std::vector<std::pair<int, int>> tray = {{16, 4}, {16, 32}};
    EXPECT_EQ(IconImages("TRAYICON"), tray);
    // Each state's image must match the button widths used on the form: 36 x 15 for close and 26 x
    // 15 for the others.
    for (const char* state : {"NORMAL", "HOT", "PRESSED"}) {
        const SIZE close = BitmapSize(std::string("BTNCLOSE") + state);
        EXPECT_EQ(close.cx, 36);
        EXPECT_EQ(close.cy, 15);
        for (const char* button : {"BTNMINIMIZE", "BTNOPTION"}) {
            const SIZE size = BitmapSize(std::string(button) + state);
            EXPECT_EQ(size.cx, 26) << button << state;
            EXPECT_EQ(size.cy, 15) << button << state;
        }
    }
}
