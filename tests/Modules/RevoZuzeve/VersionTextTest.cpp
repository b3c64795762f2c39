/*
 * Checks that ParseVersionText splits a version string into four numbers, and that
 * ComposeVersionTitle and ComposeTitle build titles from those numbers under the given options.
 * The parse cases show that the first non-digit ends a part, that a part missing or outside the
 * 32-bit range reads as -1, and that only four parts are taken. The title cases show that
 * ComposeTitle puts the name and " v" before the version title.
 */
#include <gtest/gtest.h>

#include "UltraVersionText.h"

// Found by argument lookup, so outside any namespace.
static bool operator==(const TUltraVersionNumbers& a, const TUltraVersionNumbers& b)
{
    return a.MainVersion == b.MainVersion && a.SubVersion == b.SubVersion &&
           a.SubVersionIndex == b.SubVersionIndex && a.BuildNumber == b.BuildNumber;
}

// GoogleTest prints a mismatched value with this operator, as the four fields separated by spaces.
static std::ostream& operator<<(std::ostream& out, const TUltraVersionNumbers& n)
{
    return out << n.MainVersion << ' ' << n.SubVersion << ' ' << n.SubVersionIndex << ' ' << n.BuildNumber;
}

TEST(VersionText, SplitsIntoFourNumbers)
{
    const struct {
        const char* Text;
        TUltraVersionNumbers Expected;
    } cases[] = {
        {"6.1.0.1001", {6, 1, 0, 1001}},
        {"1, 2, 3, 4", {1, 2, 3, 4}},        // the first non-digit separates
        {"2.0 beta", {2, 0, -1, -1}},        // cut at the letter
        {"5", {5, -1, -1, -1}},
        {"1.2.3.4.5", {1, 2, 3, 4}},
        {"7_8_9", {7, 8, 9, -1}},
        {"1..3", {1, -1, 3, -1}},
        {"4294967296.1.2.3", {-1, 1, 2, 3}}, // out of the 32-bit range
        {"", {-1, -1, -1, -1}},
    };
    for (const auto& c : cases) {
        // Starting from 9s shows that the parser writes all four fields, -1 where no part exists,
        // instead of keeping earlier values.
        TUltraVersionNumbers numbers{9, 9, 9, 9};
        ParseVersionText(c.Text, numbers);
        EXPECT_EQ(numbers, c.Expected) << '"' << c.Text << '"';
    }
}

TEST(VersionText, TitlesFollowTheOptions)
{
    const TUltraVersionNumbers numbers{6, 1, 0, 1001};
    const struct {
        TUltraVersionOptions Options;
        const char* VersionTitle;
    } cases[] = {
        {{}, "6.1"},
        {{voBuildNumber}, "6.1 Build 1001"},
        {{voSubVersionIndex}, "6.1.0"},
        {{voBuildNumber, voSubVersionIndex}, "6.1.0 Build 1001"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ComposeVersionTitle(numbers, c.Options), c.VersionTitle);
        EXPECT_EQ(ComposeTitle("Vokaro", numbers, c.Options), std::string("Vokaro v") + c.VersionTitle);
    }

    TUltraVersionNumbers beta;
    ParseVersionText("2.0 beta", beta);
    // Composing does not check for -1: "2.0 beta" has BuildNumber -1, so "Build -1" is printed.
    EXPECT_EQ(ComposeVersionTitle(beta, {voBuildNumber}), "2.0 Build -1");
    // An empty name still gets " v" before the version, so the title begins with a space.
    EXPECT_EQ(ComposeTitle("", beta, {voSubVersionIndex}), " v2.0.-1");
}
