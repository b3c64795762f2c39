// Nine-grid pieces and snapping to the work area's edges.

#include <gtest/gtest.h>

#include "SkinGeometry.h"

namespace {
// Adds up the destination areas; the tests expect this total to equal the destination's own area.
int CoveredArea(const std::vector<TGridPiece>& pieces)
{
    int area = 0;
    for (const TGridPiece& piece : pieces)
        area += piece.Dest.Width * piece.Dest.Height;
    return area;
}
} // namespace

TEST(NineGrid, CornersKeepTheirSizeAndTheMiddleStretches)
{
    // Source 10x8 at (10, 0), margins left 2, top 1, right 3, bottom 2, destination 40x20 at (100,
    // 50). Pieces run row by row, so 0 is top-left, 4 the middle and 8 bottom-right. The middle
    // source is 10 - 2 - 3 = 5 wide and 8 - 1 - 2 = 5 high. The middle destination is 40 - 5 = 35
    // by 20 - 3 = 17. The bottom-right source starts at (20 - 3, 8 - 2) = (17, 6).
    const auto pieces = NineGridPieces(TSkinRect{10, 0, 10, 8}, TSkinMargins{2, 1, 3, 2}, TSkinRect{100, 50, 40, 20});
    ASSERT_EQ(pieces.size(), 9u);
    EXPECT_EQ(pieces[0].Source, (TSkinRect{10, 0, 2, 1}));
    EXPECT_EQ(pieces[0].Dest, (TSkinRect{100, 50, 2, 1}));
    EXPECT_EQ(pieces[4].Source, (TSkinRect{12, 1, 5, 5}));
    EXPECT_EQ(pieces[4].Dest, (TSkinRect{102, 51, 35, 17}));
    EXPECT_EQ(pieces[8].Source, (TSkinRect{17, 6, 3, 2}));
    EXPECT_EQ(pieces[8].Dest, (TSkinRect{137, 68, 3, 2}));
    EXPECT_EQ(CoveredArea(pieces), 40 * 20);
}

TEST(NineGrid, EdgeCases)
{
    // No margins: one piece, the whole source over the whole destination.
    const auto plain = NineGridPieces(TSkinRect{0, 0, 26, 15}, TSkinMargins{}, TSkinRect{0, 0, 52, 15});
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0].Dest, (TSkinRect{0, 0, 52, 15}));
    // A destination narrower than the margins shrinks them in proportion and covers it exactly.
    const auto narrow = NineGridPieces(TSkinRect{0, 0, 20, 20}, TSkinMargins{6, 0, 6, 0}, TSkinRect{0, 0, 5, 10});
    EXPECT_EQ(CoveredArea(narrow), 5 * 10);
    // Shrunk margins of 6 + 6 against width 5 still keep every piece inside the destination.
    for (const TGridPiece& piece : narrow)
        EXPECT_LE(piece.Dest.Left + piece.Dest.Width, 5);
    // Margins that leave no middle, empty sources and destinations give nothing to draw.
    EXPECT_TRUE(NineGridPieces(TSkinRect{0, 0, 4, 4}, TSkinMargins{2, 0, 2, 0}, TSkinRect{0, 0, 9, 9}).empty());
    EXPECT_TRUE(NineGridPieces(TSkinRect{0, 0, 0, 4}, TSkinMargins{}, TSkinRect{0, 0, 9, 9}).empty());
    EXPECT_TRUE(NineGridPieces(TSkinRect{0, 0, 4, 4}, TSkinMargins{}, TSkinRect{0, 0, 0, 9}).empty());
    // A negative height counts as empty too.
    EXPECT_TRUE(NineGridPieces(TSkinRect{0, 0, 4, 4}, TSkinMargins{}, TSkinRect{0, 0, 9, -3}).empty());
}

TEST(Snap, WithinTheDistanceTheEdgeMovesOntoTheWorkArea)
{
    // The window is 400x560 in every case, and snapping keeps that size.
    const TEdgeRect primary{0, 0, 1024, 738};
    // A monitor left of the primary one: all coordinates negative.
    const TEdgeRect left{-1280, -200, 0, 824};
    struct Case {
        const char* Name;
        TEdgeRect Work;
        TEdgeRect Window;
        TEdgeRect Expected;
    };
    // Snapping shifts the whole window on each axis on its own. For "10 from the right", right
    // 1014 moves to 1024 and left 614 to 624. "corner" snaps both axes at once.
    const Case cases[] = {
        {"10 from the left", primary, {10, 100, 410, 660}, {0, 100, 400, 660}},
        {"11 from the left", primary, {11, 100, 411, 660}, {11, 100, 411, 660}},
        {"10 past the left", primary, {-10, 100, 390, 660}, {0, 100, 400, 660}},
        {"11 past the left", primary, {-11, 100, 389, 660}, {-11, 100, 389, 660}},
        {"10 from the top", primary, {300, 10, 700, 570}, {300, 0, 700, 560}},
        {"10 from the right", primary, {614, 100, 1014, 660}, {624, 100, 1024, 660}},
        {"11 from the right", primary, {613, 100, 1013, 660}, {613, 100, 1013, 660}},
        {"10 from the bottom", primary, {300, 168, 700, 728}, {300, 178, 700, 738}},
        {"corner", primary, {5, 7, 405, 567}, {0, 0, 400, 560}},
        {"far inside", primary, {300, 100, 700, 660}, {300, 100, 700, 660}},
        {"negative monitor, left", left, {-1275, 0, -875, 560}, {-1280, 0, -880, 560}},
        {"negative monitor, top", left, {-900, -191, -500, 369}, {-900, -200, -500, 360}},
        {"negative monitor, 11 off", left, {-1269, -189, -869, 371}, {-1269, -189, -869, 371}},
        {"negative monitor, right", left, {-408, 300, -8, 860}, {-400, 300, 0, 860}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SnapToWorkArea(c.Window, c.Work, 10), c.Expected) << c.Name;
    // Distance 0 snaps only an exact fit, that is never moves the window.
    EXPECT_EQ(SnapToWorkArea(TEdgeRect{1, 1, 11, 11}, primary, 0), (TEdgeRect{1, 1, 11, 11}));
}

TEST(Snap, ResizedEdgesSnapAndTheOthersStay)
{
    // A work area 1280x1024 on a monitor left of the primary one.
    const TEdgeRect work{-1280, 0, 0, 1024};
    struct Case {
        const char* Name;
        TEdgeRect Window;
        int Edges;
        TEdgeRect Expected;
    };
    // Only edges named in Edges move, so the window changes size. A right edge at -10 goes to 0
    // and the window grows by 10, while a bottom 6 past 1024 is pulled back. The seLeft and seTop
    // flags combine as bits.
    const Case cases[] = {
        {"right edge 10 off", {-900, 100, -10, 500}, seRight, {-900, 100, 0, 500}},
        {"right edge 11 off", {-900, 100, -11, 500}, seRight, {-900, 100, -11, 500}},
        {"bottom edge past", {-900, 100, -300, 1030}, seBottom, {-900, 100, -300, 1024}},
        {"left and top corner", {-1272, 6, -300, 500}, seLeft | seTop, {-1280, 0, -300, 500}},
        // An edge the resize does not move stays where it is, however near.
        {"right edge not moving", {-900, 100, -5, 500}, seLeft, {-900, 100, -5, 500}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SnapSizingEdges(c.Window, work, 10, c.Edges), c.Expected) << c.Name;
}
