// GBK texts cut to byte limits, and the entries and hot keys of popup menus.

#include <gtest/gtest.h>

#include "GbkText.h"
#include "MenuLayout.h"

TEST(CutGbkText, NeverSplitsADoubleByteCharacter)
{
    // "\xC4\xE3\xBA\xC3" is two GBK characters; "\x81\x5C" has a trail byte that looks like '\\'.
    struct Case {
        std::string Text;
        size_t Limit;
        std::string Expected;
    };
    const Case cases[] = {
        {"abc", 127, "abc"},
        {"abcdef", 3, "abc"},
        {"a\xC4\xE3\xBA\xC3", 2, "a"},
        {"a\xC4\xE3\xBA\xC3", 3, "a\xC4\xE3"},
        {"a\xC4\xE3\xBA\xC3", 4, "a\xC4\xE3"},
        {"\x81\x5C" "b", 1, ""},
        {"\x81\x5C" "b", 2, "\x81\x5C"},
        {"ab\xC4", 127, "ab"},
        {"", 5, ""},
        {"abc", 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CutGbkText(c.Text, c.Limit), c.Expected) << c.Text << " / " << c.Limit;
    // The shell's limits: 127 bytes of hint from 200 double-byte characters stop at 126.
    std::string long_text;
    for (int i = 0; i < 200; ++i)
        long_text += "\xC4\xE3";
    EXPECT_EQ(CutGbkText(long_text, 127).size(), 126u);
    EXPECT_EQ(CutGbkText("x" + long_text, 63).size(), 63u);
}

TEST(MenuLayout, InvisibleItemsAndNeedlessSeparatorsAreLeftOut)
{
    // The tray menu's shape: an invisible item, an invisible separator, items, a separator.
    const std::vector<TMenuSourceItem> items = {
        {"Show", false, false}, {"-", false, true}, {"Site", true, false}, {"About", true, false},
        {"-", true, true},      {"-", true, true},  {"Exit", true, false}, {"-", true, true},
    };
    const auto reduced = ArrangeMenu(items, false, true);
    ASSERT_EQ(reduced.size(), 4u);
    EXPECT_EQ(reduced[0].Source, 2u);
    EXPECT_TRUE(reduced[2].Separator);
    EXPECT_EQ(reduced[3].Caption, "Exit");
    // Without reduction every visible separator stays.
    EXPECT_EQ(ArrangeMenu(items, false, false).size(), 6u);
    // Leading separators go too.
    EXPECT_EQ(ArrangeMenu({{"-", true, true}, {"A", true, false}}, false, true).size(), 1u);
}

TEST(MenuLayout, AutomaticHotKeysTakeFreeLettersAndSkipDoubleByteCharacters)
{
    // "\xB9\x41" is one GBK character whose second byte is 'A'.
    const std::vector<TMenuSourceItem> items = {
        {"&About", true, false}, {"Apple", true, false}, {"\xB9\x41" "x", true, false},
        {"\xB9\x41", true, false}, {"a&&b", true, false},
    };
    const auto entries = ArrangeMenu(items, true, true);
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries[0].Caption, "&About");
    EXPECT_EQ(entries[0].HotKey, 'a');
    EXPECT_EQ(entries[1].Caption, "A&pple");
    EXPECT_EQ(entries[2].Caption, "\xB9\x41&x");
    EXPECT_EQ(entries[3].Caption, "\xB9\x41");
    EXPECT_EQ(entries[3].HotKey, 0);
    EXPECT_EQ(entries[4].HotKey, 'b');
    // Switched off, captions stay as they are.
    EXPECT_EQ(ArrangeMenu(items, false, true)[1].Caption, "Apple");
}

TEST(MenuLayout, TypedKeysFindTheirEntryWhateverTheLetterCase)
{
    const std::vector<TMenuEntry> entries = {
        {0, "&About", false, 'a'}, {1, "-", true, 0}, {2, "\xB9\x41", false, 0}, {3, "Mode &2", false, '2'},
    };
    const struct {
        char key;
        int entry;
    } cases[] = {
        {'a', 0}, {'A', 0}, {'2', 3}, {'b', -1},
        // Neither a control character 0x20 below a hot key nor a lead byte is one.
        {'\x12', -1}, {'\0', -1}, {'\xB9', -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindHotKeyEntry(entries, c.key), c.entry) << static_cast<int>(c.key);
}
