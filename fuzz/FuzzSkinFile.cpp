// Skin files as a downloaded or hand-edited skin folder holds them.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "SkinFile.h"
#include "SkinGeometry.h"

// Parses the bytes as a skin file and checks what must hold of its elements, whatever the bytes
// are.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const TSkinDescription skin = ParseSkinFile(std::string(reinterpret_cast<const char*>(data), size));
    for (const auto& entry : skin.Elements) {
        const TSkinElement& element = entry.second;
        for (const auto& area : element.Areas) {
            const TSkinRect& rect = area.second;
            // Every area of every element, usable or not, is a non-empty rectangle lying within 0
            // to MaxSkinCoordinate on both axes.
            Require(rect.Width > 0 && rect.Height > 0 && rect.Left >= 0 && rect.Top >= 0);
            Require(rect.Left + rect.Width <= MaxSkinCoordinate && rect.Top + rect.Height <= MaxSkinCoordinate);
        }
        if (!element.Usable)
            continue;
        // What is drawn from comes from inside the skin's folder and fits its nine-grid.
        Require(IsPlainSkinFileName(element.Bitmap));
        // Checked directly as well: no folder delimiter and not "..", so the bitmap name cannot
        // reach outside the skin's folder.
        Require(element.Bitmap.find_first_of("\\/:") == std::string::npos && element.Bitmap != "..");
        Require(element.Areas.count("normal") == 1);
        for (const auto& area : element.Areas) {
            // Cut for a 37 by 11 target, each piece must take its pixels from inside the area and
            // land inside the target, whatever the margins are.
            const auto pieces = NineGridPieces(area.second, element.Margins, TSkinRect{0, 0, 37, 11});
            Require(!pieces.empty());
            for (const TGridPiece& piece : pieces) {
                Require(piece.Source.Left >= area.second.Left && piece.Source.Top >= area.second.Top);
                Require(piece.Source.Left + piece.Source.Width <= area.second.Left + area.second.Width);
                Require(piece.Source.Top + piece.Source.Height <= area.second.Top + area.second.Height);
                Require(piece.Dest.Left >= 0 && piece.Dest.Left + piece.Dest.Width <= 37);
                Require(piece.Dest.Top >= 0 && piece.Dest.Top + piece.Dest.Height <= 11);
            }
        }
    }
    return 0;
}
