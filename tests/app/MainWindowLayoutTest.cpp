// The main window's arithmetic: the caption bar at any width, sane sizes, placement on a
// monitor (also one left of or above the primary), the first page and the feedback address.

#include <gtest/gtest.h>

#include "MainWindowLayout.h"

namespace {
// Work areas used by the cases: the primary monitor, 1024 by 738, and a 1280 by 1024 monitor left
// of and above the primary's origin.
const TEdgeRect Primary{0, 0, 1024, 738};
const TEdgeRect LeftMonitor{-1280, -200, 0, 824};

// Positions are designed for a width of 736 and move with the right edge: left = designed left -
// (736 - width). At 640, 620 becomes 524. The strip's width shrinks by the same amount but stops
// at 0: 481 - 536 becomes 0 at width 200.
TEST(MainWindowLayout, CaptionBarKeepsItsDistanceFromTheRightEdge)
{
    struct {
        int Width;
        int Option, Minimize, Close, Strip;
    } const cases[] = {
        {736, 620, 646, 672, 481},
        {640, 524, 550, 576, 385},
        {400, 284, 310, 336, 145},
        {200, 84, 110, 136, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Width);
        EXPECT_EQ(RightAnchoredLeft(620, c.Width), c.Option);
        EXPECT_EQ(RightAnchoredLeft(646, c.Width), c.Minimize);
        EXPECT_EQ(RightAnchoredLeft(672, c.Width), c.Close);
        EXPECT_EQ(CaptionStripWidth(481, c.Width), c.Strip);
        // The close button, 36 wide, always ends inside the window.
        EXPECT_LE(RightAnchoredLeft(672, c.Width) + 36, c.Width);
    }
}

// The defaults are 400 by 560, and each dimension is judged on its own: a width of 199 becomes 400
// while a height of 200 is kept. The work area's size is the largest size accepted: 1024 by 738
// passes, 1025 by 739 does not.
TEST(MainWindowLayout, SizesOutsideTheSaneRangeReadAsTheDefaults)
{
    struct {
        int Width, Height;
        TEdgeRect Work;
        int ExpectedWidth, ExpectedHeight;
    } const cases[] = {
        {640, 480, Primary, 640, 480},
        {0, -5, Primary, 400, 560},
        {99999, 99999, Primary, 400, 560},
        {199, 200, Primary, 400, 200},
        {1024, 738, Primary, 1024, 738},
        {1025, 739, Primary, 400, 560},
        {1280, 1024, LeftMonitor, 1280, 1024},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Width) + " x " + std::to_string(c.Height));
        const TClientSize size = SaneClientSize(c.Width, c.Height, c.Work);
        EXPECT_EQ(size.Width, c.ExpectedWidth);
        EXPECT_EQ(size.Height, c.ExpectedHeight);
    }
}

// Centred: left = 0 + (1024-400)/2 = 312 and top = (738-560)/2 = 89. On the left monitor: -1280 +
// (1280-400)/2 = -840 and -200 + (1024-560)/2 = 32. A window larger than the work area starts at
// the area's top-left corner.
TEST(MainWindowLayout, WindowIsCentredInTheWorkAreaAndNeverStartsOutsideIt)
{
    struct {
        int Width, Height;
        TEdgeRect Work;
        TEdgeRect Expected;
    } const cases[] = {
        {400, 560, Primary, {312, 89, 712, 649}},
        {400, 560, LeftMonitor, {-840, 32, -440, 592}},
        {1100, 800, Primary, {0, 0, 1100, 800}},
        {1400, 1100, LeftMonitor, {-1280, -200, 120, 900}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Work.Left) + " " + std::to_string(c.Width));
        EXPECT_EQ(CentredInWorkArea(c.Width, c.Height, c.Work), c.Expected);
    }
}

// Only http and https addresses, in any letter case, are kept; empty, file, javascript and
// plain-path values all give the site.
TEST(MainWindowLayout, OnlyWebHomePagesOpenOtherwiseTheSite)
{
    const std::string site = "http://www.vokaro.example";
    struct {
        const char* HomeUrl;
        std::string Expected;
    } const cases[] = {
        {"http://127.0.0.1:8000/player.html", "http://127.0.0.1:8000/player.html"},
        {"HTTPS://music.example/p", "HTTPS://music.example/p"},
        {"", site},
        {"file:///C:/windows/notepad.exe", site},
        {"javascript:alert(1)", site},
        {"C:\\windows\\notepad.exe", site},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.HomeUrl);
        EXPECT_EQ(HomePage(c.HomeUrl, site), c.Expected);
    }
}

TEST(MainWindowLayout, FeedbackAddressWritesEveryByteOfTheKeyword)
{
    // Every byte of the keyword is written as % and two upper-case hex digits, letters and spaces
    // included, and bytes above 0x7F are written as they are.
    EXPECT_EQ(FeedbackAddress("http://forum.example", "Vokaro"), "http://forum.example/f?kw=%56%6F%6B%61%72%6F");
    EXPECT_EQ(FeedbackAddress("http://forum.example", "\xC4\xE3 a"), "http://forum.example/f?kw=%C4%E3%20%61");
}
} // namespace
