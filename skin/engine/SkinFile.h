#pragma once
// The skin file: an INI text that names, per element, a bitmap in the skin's folder, the areas
// of that bitmap for each state and part, the stretch margins, colours and a font. The file
// comes from outside: everything it says is checked here, and an element that cannot be drawn
// safely is marked unusable, so it is drawn with the platform's own look.

#include <cstdint>
#include <map>
#include <string>

// Largest coordinate, size or margin a skin may name; bitmaps are no larger either.
constexpr int MaxSkinCoordinate = 4096;

struct TSkinRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;

    bool operator==(const TSkinRect& other) const
    {
        return Left == other.Left && Top == other.Top && Width == other.Width && Height == other.Height;
    }
};

// The nine-grid: the border strips that keep their size while the middle stretches.
struct TSkinMargins {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
};

struct TSkinFont {
    std::string Name;
    int Height = 0;
    bool Bold = false;
    bool Italic = false;
};

// A colour as the platform's drawing calls take it: $00BBGGRR.
using TSkinColor = uint32_t;

struct TSkinElement {
    // A plain file name inside the skin's folder.
    std::string Bitmap;
    // Areas of the bitmap by name: the states "normal", "hot", "pressed", "disabled", and the
    // parts of composite elements ("thumb", "up.hot", ...).
    std::map<std::string, TSkinRect> Areas;
    TSkinMargins Margins;
    std::map<std::string, TSkinColor> Colors;
    bool HasFont = false;
    TSkinFont Font;
    // False when the element cannot be drawn from its bitmap: no bitmap, no "normal" area, or
    // margins that do not fit inside an area.
    bool Usable = false;
};

struct TSkinDescription {
    std::string Name;
    // By lower-case section name.
    std::map<std::string, TSkinElement> Elements;

    // The element, or null when the skin has none of that name.
    const TSkinElement* Find(const std::string& name) const;
};

// Reads a skin file's text. Unknown keys and malformed values are skipped; never raises.
TSkinDescription ParseSkinFile(const std::string& text);

// A name that can only mean a file directly inside the skin's folder: no separators, no drive,
// no "." or "..", no wildcards or control characters.
bool IsPlainSkinFileName(const std::string& name);
