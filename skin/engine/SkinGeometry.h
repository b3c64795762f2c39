#pragma once
// The arithmetic of skinned drawing and window placement, free of platform calls.

#include <vector>

#include "SkinFile.h"

// A rectangle by its edges, as windows and monitors are placed.
struct TEdgeRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    bool operator==(const TEdgeRect& other) const
    {
        return Left == other.Left && Top == other.Top && Right == other.Right && Bottom == other.Bottom;
    }
};

// One piece of a nine-grid drawing: this part of the source is stretched over that part of the
// destination.
struct TGridPiece {
    TSkinRect Source;
    TSkinRect Dest;
};

// Splits source into corners that keep their size, edges that stretch along and a middle that
// stretches both ways, placed over dest. A destination smaller than the margins shrinks them
// in proportion. Empty pieces are left out; an empty source or destination gives none.
std::vector<TGridPiece> NineGridPieces(const TSkinRect& source, const TSkinMargins& margins,
                                       const TSkinRect& dest);

// Where a window moved to window lands when it snaps to the edges of workArea: an edge within
// distance pixels of the work area's edge (inside or outside) moves onto it; left before
// right and top before bottom. The size never changes.
TEdgeRect SnapToWorkArea(const TEdgeRect& window, const TEdgeRect& workArea, int distance);

// The edges a resize moves.
enum TSizingEdges { seLeft = 1, seTop = 2, seRight = 4, seBottom = 8 };

// Where a window being resized lands when the edges it moves snap to the work area's edges
// within distance pixels; the other edges stay.
TEdgeRect SnapSizingEdges(const TEdgeRect& window, const TEdgeRect& workArea, int distance, int movingEdges);
