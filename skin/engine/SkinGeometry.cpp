/*
 * Works out, in integers and without platform calls, how a skin picture is cut into nine pieces
 * and stretched over a destination, and where a moved or resized window settles against a work
 * area. NineGridPieces splits each axis into lead, middle and trail spans for both source and
 * destination, then pairs the spans of the same row and column. The snapping functions compare
 * edges with the work area within a pixel distance, and a move keeps the window's size.
 */
#include "SkinGeometry.h"

#include <cstdlib>

namespace {
// The three spans of one axis: the leading margin, the middle and the trailing margin.
struct TSpans {
    int Lead;
    int Middle;
    int Trail;
};

// Source margins are used as given; NineGridPieces has already made sure lead + trail is below
// size, so the middle is at least 1.
TSpans SourceSpans(int size, int lead, int trail)
{
    return TSpans{lead, size - lead - trail, trail};
}

TSpans DestSpans(int size, int lead, int trail)
{
    // Margins that do not fit share the size in their own ratio: size 10, lead 8, trail 6 gives
    // lead 10*8/14 = 5, trail 5, middle 0. The product is taken in long long so size * lead cannot
    // overflow int.
    if (lead + trail > size) {
        const long long total = static_cast<long long>(lead) + trail;
        lead = static_cast<int>(static_cast<long long>(size) * lead / total);
        trail = size - lead;
    }
    return TSpans{lead, size - lead - trail, trail};
}

// Index 0 starts at origin, 1 after the lead, 2 after the lead and the middle.
int SpanStart(int origin, const TSpans& spans, int index)
{
    return origin + (index > 0 ? spans.Lead : 0) + (index > 1 ? spans.Middle : 0);
}

int SpanSize(const TSpans& spans, int index)
{
    return index == 0 ? spans.Lead : index == 1 ? spans.Middle : spans.Trail;
}

int SnapEdge(int edge, int workEdge, int distance)
{
    return std::abs(edge - workEdge) <= distance ? workEdge : edge;
}

int SnapAxis(int low, int high, int workLow, int workHigh, int distance)
{
    if (std::abs(low - workLow) <= distance)
        return workLow;
    if (std::abs(high - workHigh) <= distance)
        return workHigh - (high - low);
    return low;
}
} // namespace

std::vector<TGridPiece> NineGridPieces(const TSkinRect& source, const TSkinMargins& margins, const TSkinRect& dest)
{
    std::vector<TGridPiece> pieces;
    if (source.Width <= 0 || source.Height <= 0 || dest.Width <= 0 || dest.Height <= 0
        || margins.Left + margins.Right >= source.Width || margins.Top + margins.Bottom >= source.Height)
        return pieces;
    const TSpans sourceX = SourceSpans(source.Width, margins.Left, margins.Right);
    const TSpans sourceY = SourceSpans(source.Height, margins.Top, margins.Bottom);
    const TSpans destX = DestSpans(dest.Width, margins.Left, margins.Right);
    const TSpans destY = DestSpans(dest.Height, margins.Top, margins.Bottom);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const TSkinRect to{SpanStart(dest.Left, destX, column), SpanStart(dest.Top, destY, row),
                               SpanSize(destX, column), SpanSize(destY, row)};
            const TSkinRect from{SpanStart(source.Left, sourceX, column), SpanStart(source.Top, sourceY, row),
                                 SpanSize(sourceX, column), SpanSize(sourceY, row)};
            // A zero-width margin, or a middle squeezed to zero by DestSpans, drops that piece.
            if (to.Width > 0 && to.Height > 0 && from.Width > 0 && from.Height > 0)
                pieces.push_back(TGridPiece{from, to});
        }
    }
    return pieces;
}

TEdgeRect SnapToWorkArea(const TEdgeRect& window, const TEdgeRect& workArea, int distance)
{
    const int left = SnapAxis(window.Left, window.Right, workArea.Left, workArea.Right, distance);
    const int top = SnapAxis(window.Top, window.Bottom, workArea.Top, workArea.Bottom, distance);
    return TEdgeRect{left, top, left + (window.Right - window.Left), top + (window.Bottom - window.Top)};
}

TEdgeRect SnapSizingEdges(const TEdgeRect& window, const TEdgeRect& workArea, int distance, int movingEdges)
{
    TEdgeRect snapped = window;
    if (movingEdges & seLeft)
        snapped.Left = SnapEdge(window.Left, workArea.Left, distance);
    if (movingEdges & seTop)
        snapped.Top = SnapEdge(window.Top, workArea.Top, distance);
    if (movingEdges & seRight)
        snapped.Right = SnapEdge(window.Right, workArea.Right, distance);
    if (movingEdges & seBottom)
        snapped.Bottom = SnapEdge(window.Bottom, workArea.Bottom, distance);
    return snapped;
}
