// The skin file parser: what a good file gives, and what each kind of broken file leaves.

#include <gtest/gtest.h>

#include <string>

#include "SkinFile.h"

namespace {
// The sample mixes CRLF and LF line ends, spaces around "=" and after commas, and upper and lower
// case in section names and keys. The expectations below therefore show that the parser accepts
// all of these. The font value is a byte string name followed by a height and a weight.
const char* const GoodSkin =
    "; comment\r\n"
    "[Skin]\r\n"
    "Name = Full\r\n"
    "\r\n"
    "[Button]\r\n"
    "Bitmap = button.bmp\r\n"
    "normal = 0,0,26,15\r\n"
    "hot=26,0,26,15\n"
    "Pressed=52, 0, 26, 15\n"
    "margins=2,1,2,1\n"
    "TextColor=#AEB4BE\n"
    "font=\xD0\xC2\xCB\xCE\xCC\xE5,-12,bold\n"
    "[vscrollbar]\n"
    "bitmap=v.bmp\n"
    "normal=0,0,16,16\n"
    "thumb.hot=16,0,16,16\n";
} // namespace

TEST(SkinFile, GoodFileGivesElementsAreasColoursAndFont)
{
    const TSkinDescription skin = ParseSkinFile(GoodSkin);
    EXPECT_EQ(skin.Name, "Full");
    // The file says "[Button]" and the lookup says "BUTTON", so sections are found whatever the
    // case. The file writes "Pressed" while the lookup uses "pressed", so area keys are held in
    // lower case.
    const TSkinElement* button = skin.Find("BUTTON");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->Usable);
    EXPECT_EQ(button->Bitmap, "button.bmp");
    EXPECT_EQ(button->Areas.at("normal"), (TSkinRect{0, 0, 26, 15}));
    EXPECT_EQ(button->Areas.at("pressed"), (TSkinRect{52, 0, 26, 15}));
    EXPECT_EQ(button->Margins.Left, 2);
    EXPECT_EQ(button->Margins.Bottom, 1);
    // #RRGGBB is stored the platform's way round: $00BBGGRR.
    EXPECT_EQ(button->Colors.at("textcolor"), 0xBEB4AEu);
    ASSERT_TRUE(button->HasFont);
    EXPECT_EQ(button->Font.Name, "\xD0\xC2\xCB\xCE\xCC\xE5");
    EXPECT_EQ(button->Font.Height, -12);
    EXPECT_TRUE(button->Font.Bold);
    const TSkinElement* scroll = skin.Find("vscrollbar");
    ASSERT_NE(scroll, nullptr);
    // A dotted key such as "thumb.hot" stays one area name.
    EXPECT_EQ(scroll->Areas.at("thumb.hot"), (TSkinRect{16, 0, 16, 16}));
    // A section the file lacks gives nullptr, not an empty element.
    EXPECT_EQ(skin.Find("panel"), nullptr);
}

// One case: Body is parsed under an "[e]" header, and Usable is the flag the element must end
// with.
struct BrokenCase {
    const char* Name;
    const char* Body;  // the lines of one [e] section
    bool Usable;
    // The empty string means the case checks no area.
    const char* MissingArea;  // an area that must have been dropped, or ""
};

TEST(SkinFile, BrokenElementsAreUnusableOrLoseTheBadArea)
{
    // An element needs a bitmap and a valid normal area. A bad optional area is dropped and the
    // element stays usable, but a bad normal area makes it unusable. Margins must leave a middle
    // in every state: 2 + 2 fills width 4, and 3 + 3 exceeds hot's 4. The bitmap must be a plain
    // file name with no "..", drive, share, slash or wildcard. normal=4000,0,100,4 ends at x 4100
    // and is refused. Where a key repeats, the first value wins, so the later bad bitmap and
    // zero-sized normal are ignored.
    const BrokenCase cases[] = {
        {"complete", "bitmap=a.bmp\nnormal=0,0,4,4\n", true, ""},
        {"no bitmap", "normal=0,0,4,4\n", false, ""},
        {"no normal area", "bitmap=a.bmp\nhot=0,0,4,4\n", false, ""},
        {"zero-sized tile", "bitmap=a.bmp\nnormal=0,0,0,4\n", false, "normal"},
        {"three numbers", "bitmap=a.bmp\nnormal=0,0,4,4\nhot=0,0,4\n", true, "hot"},
        {"negative number", "bitmap=a.bmp\nnormal=0,0,4,4\nhot=-1,0,4,4\n", true, "hot"},
        {"huge number", "bitmap=a.bmp\nnormal=0,0,4,4\nhot=0,0,99999999999999999999,4\n", true, "hot"},
        {"past the largest bitmap", "bitmap=a.bmp\nnormal=4000,0,100,4\n", false, "normal"},
        {"text for a number", "bitmap=a.bmp\nnormal=0,0,4,x\n", false, "normal"},
        {"margins fill the width", "bitmap=a.bmp\nnormal=0,0,4,4\nmargins=2,0,2,0\n", false, ""},
        {"margins larger than a state", "bitmap=a.bmp\nnormal=0,0,40,40\nhot=0,0,4,4\nmargins=3,3,3,3\n", false,
         ""},
        {"margins fit", "bitmap=a.bmp\nnormal=0,0,40,40\nmargins=3,3,3,3\n", true, ""},
        {"parent folder", "bitmap=..\\a.bmp\nnormal=0,0,4,4\n", false, ""},
        {"dot dot alone", "bitmap=..\nnormal=0,0,4,4\n", false, ""},
        {"drive", "bitmap=C:a.bmp\nnormal=0,0,4,4\n", false, ""},
        {"share", "bitmap=\\\\host\\share\\a.bmp\nnormal=0,0,4,4\n", false, ""},
        {"forward slash", "bitmap=sub/a.bmp\nnormal=0,0,4,4\n", false, ""},
        {"wildcard", "bitmap=*.bmp\nnormal=0,0,4,4\n", false, ""},
        {"first value counts", "bitmap=a.bmp\nbitmap=..\\b.bmp\nnormal=0,0,4,4\nnormal=0,0,0,0\n", true, ""},
    };
    for (const BrokenCase& c : cases) {
        // Each body gets its own header, so every case parses on its own.
        const TSkinDescription skin = ParseSkinFile(std::string("[e]\n") + c.Body);
        const TSkinElement* element = skin.Find("e");
        // The case name is streamed into every failure message to tell the cases apart; a missing
        // element stops the whole test here.
        ASSERT_NE(element, nullptr) << c.Name;
        EXPECT_EQ(element->Usable, c.Usable) << c.Name;
        if (*c.MissingArea != '\0') {
            EXPECT_EQ(element->Areas.count(c.MissingArea), 0u) << c.Name;
        }
    }
}

TEST(SkinFile, MalformedTextReadsWhatItCan)
{
    // Covered here: an empty text; a key before any section and an unclosed header; an empty
    // header name; empty keys and values; a five-digit colour; a colour with non-hex digits; a
    // font with no name, with height 0, or with an unknown weight.
    const char* const texts[] = {
        "",
        "no section=1\n[e\nbitmap=a.bmp\n",
        "[]\nbitmap=a.bmp\nnormal=0,0,4,4\n",
        "[e]\n=\nnormal\n=0,0,4,4\ncolor=#12345\ntextcolor=#GG0000\nfont=,12\nfont=x,0\nfont=x,12,wide\n",
        "\0\0\0[e]\0",
    };
    for (const char* text : texts) {
        const TSkinDescription skin = ParseSkinFile(text);
        // Whatever elements survive must be unusable, with no colours and no font. A text that
        // yields no elements at all passes.
        for (const auto& element : skin.Elements) {
            EXPECT_FALSE(element.second.Usable) << text;
            EXPECT_TRUE(element.second.Colors.empty()) << text;
            EXPECT_FALSE(element.second.HasFont) << text;
        }
    }
}
