// Loading skins: the test skin and the default skin draw, and hostile skin files leave the
// platform's look without a hang and without reading anything outside the skin's folder.

#include <gtest/gtest.h>

#include "Exceptions.h"
#include "ScratchFolder.h"
#include "SkinComponent.h"
#include "SkinData.h"
#include "SkinTestImages.h"
#include "TestSkin.h"

namespace {
// Draws an element into a fresh bitmap filled with a marker colour; answers what
// DrawElement said and the captured pixels.
struct TDrawn {
    // Skinned is what DrawElement returned, and Centre is the middle pixel of the result.
    bool Skinned;
    COLORREF Centre;
};

// If the centre stays Marker, nothing was drawn there.
const COLORREF Marker = RGB(0x12, 0x34, 0x56);

TDrawn DrawInto(const TSkinData& skin, const std::string& element, const std::string& area, int width, int height)
{
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = SolidBitmap(width, height, Marker);
    HGDIOBJ old = SelectObject(dc, bitmap);
    const RECT rect = {0, 0, width, height};
    const bool skinned = skin.DrawElement(dc, rect, element, area);
    const TCapture capture(dc, width, height);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    // The middle pixel, for example (20, 10) for a 40 x 20 target.
    return TDrawn{skinned, capture.Pixel(width / 2, height / 2)};
}
} // namespace

TEST(SkinData, DrawsAreasAndFallsBackToNormal)
{
    TScratchFolder folder;
    int changes = 0;
    TSkinData skin(nullptr);
    // The link counts notifications: one for the load here and one for Clear below.
    skin.AddChangeLink([&changes](TSkinData*) { ++changes; });
    skin.LoadFromFile(TestSkin::Write(folder.Path()));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(skin.SkinName(), "Test");
    EXPECT_EQ(DrawInto(skin, "button", "hot", 40, 20).Centre, TestSkin::ButtonHot);
    // Element names match regardless of case.
    EXPECT_EQ(DrawInto(skin, "BUTTON", "pressed", 40, 20).Centre, TestSkin::ButtonPressed);
    // A state the element lacks is drawn as normal.
    EXPECT_EQ(DrawInto(skin, "button", "disabled", 40, 20).Centre, TestSkin::ButtonNormal);
    const TDrawn missing = DrawInto(skin, "tab", "normal", 40, 20);
    // An element the skin lacks draws nothing and reports false.
    EXPECT_FALSE(missing.Skinned);
    EXPECT_EQ(missing.Centre, Marker);
    EXPECT_EQ(skin.ElementColor("menuitem", "hottextcolor", 0), RGB(0xFF, 0xFF, 0xFF));
    // A missing colour returns the default it was given.
    EXPECT_EQ(skin.ElementColor("menuitem", "nosuchcolor", 7u), 7u);
    skin.Clear();
    EXPECT_TRUE(skin.Empty());
    EXPECT_EQ(changes, 2);
}

TEST(SkinData, MissingSkinFileRaisesAndLeavesTheSkinAsItWas)
{
    TScratchFolder folder;
    TSkinData skin(nullptr);
    skin.LoadFromFile(TestSkin::Write(folder.Path()));
    // The failed load throws and leaves the previously loaded skin able to draw.
    EXPECT_THROW(skin.LoadFromFile(folder.Path() + "none.ini"), EFOpenError);
    EXPECT_TRUE(DrawInto(skin, "button", "normal", 10, 10).Skinned);
}

TEST(SkinData, DefaultSkinDrawsEveryElement)
{
    TSkinData skin(nullptr);
    skin.LoadFromFile(std::string(VOKARO_DEFAULT_SKIN) + "\\skin.ini");
    EXPECT_EQ(skin.SkinName(), "Full");
    for (const char* element : {"form", "caption_panel", "button", "panel", "vscrollbar", "hscrollbar",
                                "resizebutton", "memo", "listbox", "checkbox", "radiobox", "tab", "menuitem",
                                "menuseparator", "caption", "closebutton", "maximizebutton", "minimizebutton"}) {
        const TSkinPicture* picture = skin.Picture(element);
        ASSERT_NE(picture, nullptr) << element;
        // Each listed element of the default skin must have a picture and draw its normal area.
        EXPECT_TRUE(DrawInto(skin, element, "normal", 30, 30).Skinned) << element;
    }
    EXPECT_TRUE(skin.Picture("vscrollbar")->HasArea("thumb.hot"));
    EXPECT_NE(skin.ElementFont("caption_panel"), nullptr);
    // The label element carries colours only.
    EXPECT_EQ(skin.Picture("stdlabel"), nullptr);
    // stdlabel has no picture but still yields a text colour.
    EXPECT_NE(skin.ElementColor("stdlabel", "textcolor", CLR_INVALID), CLR_INVALID);
}

TEST(SkinData, HostileSkinsDrawTheUnskinnedLook)
{
    TScratchFolder outer;
    const std::string folder = outer.Path() + "skin\\";
    // The skin lives in a subfolder, so "..\outside.bmp" would reach the bitmap in the folder
    // above it.
    CreateDirectoryA(folder.c_str(), nullptr);
    // A valid bitmap right outside the skin's folder: naming it must not reach it.
    WriteBitmapFile(outer.Path() + "outside.bmp", 8, 8, [](int, int) { return RGB(1, 2, 3); });
    // A header that claims a picture of 100000 x 100000 pixels.
    std::string huge = "BM";
    // Builds a 54-byte file: a 14-byte file header plus a 40-byte info header, with no pixel
    // bytes. The pixel offset is 54, the info header size 40, planes 1 and depth 24. Width and
    // height are written low byte first at 18 and 22.
    huge.resize(54, '\0');
    huge[10] = 54;
    huge[14] = 40;
    huge[18] = static_cast<char>(0xA0);
    huge[19] = static_cast<char>(0x86);
    huge[20] = 0x01;
    huge[22] = static_cast<char>(0xA0);
    huge[23] = static_cast<char>(0x86);
    huge[24] = 0x01;
    huge[26] = 1;
    huge[28] = 24;
    WriteTextFile(folder + "huge.bmp", huge);
    WriteTextFile(folder + "text.bmp", "not a bitmap at all");
    WriteBitmapFile(folder + "small.bmp", 8, 8, [](int, int) { return RGB(9, 9, 9); });
    TSkinData skin(nullptr);
    // Each extra section breaks one rule. A bitmap is reached by parent path, absolute path or
    // network share, or it is oversized, not a bitmap or missing. Otherwise the area is empty, the
    // margins are far beyond the bitmap, or the "outside" area does not fit the 8 x 8 bitmap.
    skin.LoadFromFile(TestSkin::Write(folder, "[up]\r\nbitmap=..\\outside.bmp\r\nnormal=0,0,8,8\r\n"
                                              "[absolute]\r\nbitmap=" + outer.Path() + "outside.bmp\r\nnormal=0,0,8,8\r\n"
                                              "[share]\r\nbitmap=\\\\localhost\\c$\\outside.bmp\r\nnormal=0,0,8,8\r\n"
                                              "[huge]\r\nbitmap=huge.bmp\r\nnormal=0,0,8,8\r\n"
                                              "[text]\r\nbitmap=text.bmp\r\nnormal=0,0,8,8\r\n"
                                              "[missing]\r\nbitmap=missing.bmp\r\nnormal=0,0,8,8\r\n"
                                              "[zero]\r\nbitmap=small.bmp\r\nnormal=0,0,0,0\r\n"
                                              "[margins]\r\nbitmap=small.bmp\r\nnormal=0,0,8,8\r\nmargins=4000,4000,4000,4000\r\n"
                                              "[outside]\r\nbitmap=small.bmp\r\nnormal=4,4,8,8\r\n"));
    for (const char* element : {"up", "absolute", "share", "huge", "text", "missing", "zero", "margins", "outside"}) {
        EXPECT_EQ(skin.Picture(element), nullptr) << element;
        // A target 3000 wide is used. Every hostile element must report false and leave the marker
        // untouched.
        const TDrawn drawn = DrawInto(skin, element, "normal", 3000, 20);
        EXPECT_FALSE(drawn.Skinned) << element;
        EXPECT_EQ(drawn.Centre, Marker) << element;
    }
    // The good elements of the same file still draw.
    EXPECT_EQ(DrawInto(skin, "button", "normal", 30, 15).Centre, TestSkin::ButtonNormal);
}

TEST(SkinData, OversizedSkinFileLoadsEmpty)
{
    TScratchFolder folder;
    std::string text = "[skin]\r\nname=Big\r\n";
    // Padded with ';' to one byte over MaxSkinFileBytes. The load below throws nothing, and the
    // skin ends empty and unnamed.
    text.resize(MaxSkinFileBytes + 1, ';');
    WriteTextFile(folder.Path() + "skin.ini", text);
    TSkinData skin(nullptr);
    skin.LoadFromFile(folder.Path() + "skin.ini");
    EXPECT_TRUE(skin.Empty());
    EXPECT_EQ(skin.SkinName(), "");
}

namespace {
// Counts every SkinDataChanged call.
class TCountingSkinComponent : public TSkinComponent {
public:
    using TSkinComponent::TSkinComponent;
    int Changes = 0;

protected:
    void SkinDataChanged() override { ++Changes; }
};
} // namespace

TEST(SkinComponent, HearsOfChangesAndLetsGoOfFreedSkinData)
{
    TScratchFolder folder;
    TCountingSkinComponent component(nullptr);
    auto* skin = new TSkinData(nullptr);
    component.SetSkinData(skin);
    // Attaching the skin counts once, loading it a second time, and freeing it a third time;
    // freeing it also clears the component's pointer.
    EXPECT_EQ(component.Changes, 1);
    skin->LoadFromFile(TestSkin::Write(folder.Path()));
    EXPECT_EQ(component.Changes, 2);
    delete skin;
    EXPECT_EQ(component.Changes, 3);
    EXPECT_EQ(component.SkinData(), nullptr);
    // A component that goes first leaves no link behind.
    TSkinData other(nullptr);
    {
        TCountingSkinComponent shortLived(nullptr);
        shortLived.SetSkinData(&other);
    }
    // The component was destroyed before the skin, so this Clear must not reach it.
    other.Clear();
}
