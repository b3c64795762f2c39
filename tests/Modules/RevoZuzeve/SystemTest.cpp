/*
 * Checks path and text helpers of TUltraSysUtils and TUltraText against tables of cases, and each
 * failure prints the input that caused it. The double-byte cases build paths whose last or inner
 * byte equals a backslash or "|" but belongs to a two-byte character. A helper that reads the text
 * one byte at a time would add, keep or blank the wrong byte on those paths. The integer and
 * comparison cases pin down edge values: the 32-bit limits, signs, blanks, and bytes from 0x80 up.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "UltraSystem.h"

// Exactly one backslash is added unless the path already ends in one; an empty path stays empty,
// and "/" does not count, so "C:/x/" still gains one.
TEST(UltraSysUtils, IncludeTrailingBackslashAddsExactlyOne)
{
    const struct {
        const char* path;
        const char* expected;
    } cases[] = {
        {"C:\\x", "C:\\x\\"},
        {"C:\\x\\", "C:\\x\\"},
        {"", ""},
        {"C:", "C:\\"},
        {"C:/x/", "C:/x/\\"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TUltraSysUtils::IncludeTrailingBackslash(c.path), c.expected) << c.path;
}

// Code page 936 characters whose second byte is "\\" (0x5C) or "|" (0x7C).
namespace Gbk {
// Every pair here is a lead byte followed by a trailing byte of 0x5C or 0x7C.
const std::string Yun = "\xDF\x5C";
const std::string Cheng = "\xD5\x5C";
const std::string Jin = "\xE5\x5C";
const std::string Dong = "\x96\x7C";
const std::string Yi = "\x83\x7C";
} // namespace Gbk

// In "C:\\" + Yun, the last byte is 0x5C but belongs to the character, so a backslash is still
// added; in the last case, 0x81 stands alone and counts as a character.
TEST(UltraSysUtils, IncludeTrailingBackslashReadsDoubleByteCharacters)
{
    const struct {
        std::string path;
        std::string expected;
    } cases[] = {
        {"C:\\" + Gbk::Yun, "C:\\" + Gbk::Yun + "\\"},
        {"D:\\music\\" + Gbk::Cheng, "D:\\music\\" + Gbk::Cheng + "\\"},
        {Gbk::Jin, Gbk::Jin + "\\"},
        {Gbk::Yun + Gbk::Jin, Gbk::Yun + Gbk::Jin + "\\"},
        {"C:\\" + Gbk::Yun + "\\", "C:\\" + Gbk::Yun + "\\"},
        // A lead byte cut off at the end is a character of its own.
        {"C:\\x\x81", "C:\\x\x81\\"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TUltraSysUtils::IncludeTrailingBackslash(c.path), c.expected) << testing::PrintToString(c.path);
}

// Fetch returns the text before the first separator and leaves only the text after it in source.
// With no separator, or an empty one, the whole source is returned and source is emptied.
TEST(UltraSysUtils, FetchCutsTheHeadAndItsSeparatorOutOfTheSource)
{
    const struct {
        const char* separator;
        const char* source;
        const char* head;
        const char* rest;
    } cases[] = {
        {".", "1.2.3", "1", "2.3"},
        {".", "3", "3", ""},
        {".", "", "", ""},
        {".", ".5", "", "5"},
        {".", "5.", "5", ""},
        {"@@", "a@@b@@c", "a", "b@@c"},
        {"@@", "a@b", "a@b", ""},
        {"", "abc", "abc", ""},
    };
    for (const auto& c : cases) {
        std::string source = c.source;
        // For example, "." over "1.2.3" returns "1" and leaves "2.3"; "5." returns "5" and leaves
        // an empty source.
        EXPECT_EQ(TUltraSysUtils::Fetch(c.separator, source), c.head) << c.source;
        EXPECT_EQ(source, c.rest) << c.source;
    }
}

TEST(UltraSysUtils, FetchTakesTokensInTurnUntilTheSourceIsEmpty)
{
    std::string source = "6.1.0.1001";
    std::vector<std::string> tokens;
    // Each Fetch shortens source, so the loop ends. "6.1.0.1001" yields "6" and leaves "1.0.1001",
    // and so on, ending with "1001" and an empty source.
    while (!source.empty())
        tokens.push_back(TUltraSysUtils::Fetch(".", source));
    EXPECT_EQ(tokens, (std::vector<std::string>{"6", "1", "0", "1001"}));
}

TEST(UltraSysUtils, ReplaceInvalidPathCharsBlanksTheSevenCharactersOnly)
{
    // Each of the seven characters becomes one blank, so the length never changes; for example,
    // "a<b>|c" becomes "a b  c".
    EXPECT_EQ(TUltraSysUtils::ReplaceInvalidPathChars("a<b>|c"), "a b  c");
    EXPECT_EQ(TUltraSysUtils::ReplaceInvalidPathChars("C:/data"), "C: data");
    EXPECT_EQ(TUltraSysUtils::ReplaceInvalidPathChars("\"*/<>?|"), "       ");
    // Backslash, colon and double-byte characters (whose second byte may be "\\" or "|") stay.
    for (const std::string& kept : {"C:\\x\\\xC0\xB6" + Gbk::Yun + ".txt", "C:\\" + Gbk::Dong + Gbk::Yi + ".txt"})
        EXPECT_EQ(TUltraSysUtils::ReplaceInvalidPathChars(kept), kept) << testing::PrintToString(kept);
    EXPECT_EQ(TUltraSysUtils::ReplaceInvalidPathChars(Gbk::Dong + "\"*/<>?|" + Gbk::Yi + "|"),
              Gbk::Dong + "       " + Gbk::Yi + " ");
    // The "|" bytes on each side of Dong are blanked, while the 0x7C inside Dong is kept.
    EXPECT_EQ(TUltraSysUtils::ReplaceInvalidPathChars("a|" + Gbk::Dong + "|b"), "a " + Gbk::Dong + " b");
}

// The whole text must be a decimal with at most one sign; any other text, or a value outside the
// 32-bit range such as 2147483648, gives the default.
TEST(UltraText, StrToIntDefReadsSignedDecimalsInThe32BitRange)
{
    const struct {
        const char* text;
        int32_t expected;
    } cases[] = {
        {"42", 42},
        {"-17", -17},
        {"+8", 8},
        {"007", 7},
        {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"2147483648", -1},
        {"-2147483649", -1},
        {"99999999999999999999", -1},
        {"12x", -1},
        {"", -1},
        {"-", -1},
        {"+", -1},
        {" 1", -1},
        {"1 ", -1},
        {"--1", -1},
        {"0x10", -1},
        {"$10", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TUltraText::StrToIntDef(c.text, -1), c.expected) << '"' << c.text << '"';
    // A second default of 5 shows that the default comes from the argument and is not a fixed -1.
    EXPECT_EQ(TUltraText::StrToIntDef("", 5), 5);
}

TEST(UltraText, PCharOrNilGivesNullForTheEmptyTextOnly)
{
    const std::string text = "open";
    // A non-empty text gives back the string's own buffer pointer, not a copy.
    EXPECT_EQ(TUltraText::PCharOrNil(text), text.c_str());
    EXPECT_EQ(TUltraText::PCharOrNil(""), nullptr);
}

TEST(UltraText, CompareTextFoldsOnlyAsciiLetters)
{
    const struct {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {
        {"_debug_", "_DEBUG_", 0},
        {"Skin", "sKIN", 0},
        {"", "", 0},
        {"a", "b", -1},
        {"B", "a", 1},
        {"ab", "abc", -1},
        {"abc", "AB", 1},
        // "[" lies between the upper and the lower case letters: folded, "a" sorts first.
        {"[", "a", 1},
        // Bytes from 0x80 up are larger than any ASCII byte and are not folded.
        {"\x80", "z", 1},
        {"\xE1", "\xC1", 1},
        {"\xC0\xB6", "\xC0\xB6", 0},
    };
    for (const auto& c : cases) {
        const int32_t result = TUltraText::CompareText(c.a, c.b);
        // Only the sign of the result is compared, folded to -1, 0 or 1, since CompareText may
        // return any magnitude.
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << '"' << c.a << "\" vs \"" << c.b << '"';
    }
}
