// Digits and letter case of the ASCII range; bytes of the system code page stay as they are.

#include <gtest/gtest.h>

#include "AsciiText.h"

TEST(AsciiText, ReadsDigitsInEachBase)
{
    const struct {
        char c;
        int base;
        int value;
    } cases[] = {{'0', 10, 0}, {'9', 10, 9}, {'a', 10, -1}, {'a', 16, 10}, {'F', 16, 15}, {'g', 16, -1},
                 {'8', 8, -1}, {'7', 8, 7}, {'\xB2', 16, -1}, {' ', 10, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(DigitValue(c.c, c.base), c.value) << c.c << " base " << c.base;
}

TEST(AsciiText, FoldsOnlyAsciiLetters)
{
    // "\xC4\xE3" is a code page 936 character: its bytes are not letters.
    EXPECT_EQ(AsciiLowerCase("Content-LENGTH \xC4\xE3"), "content-length \xC4\xE3");
    EXPECT_EQ(AsciiUpperCase("setup.exe \xC4\xE3"), "SETUP.EXE \xC4\xE3");
    EXPECT_TRUE(SameTextAscii("Transfer-Encoding", "transfer-encoding"));
    EXPECT_FALSE(SameTextAscii("abc", "abcd"));
    EXPECT_FALSE(SameTextAscii("\xC4\xE3", "\xE4\xE3"));
    EXPECT_TRUE(StartsWithTextAscii("HTTP://h/", "http://"));
    EXPECT_FALSE(StartsWithTextAscii("http:", "http://"));
}
