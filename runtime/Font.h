#pragma once
// Fonts: a description (name, height, style, character set) and the GDI font made from it.

#include <windows.h>

#include <string>

#include "Color.h"
#include "FormDesign.h"
#include "GdiObject.h"

struct TFont {
    // An empty name with height 0 means the platform's default user-interface font.
    std::string Name;
    // In pixels; negative values give the character height, positive ones the cell height.
    int Height = 0;
    bool Bold = false;
    bool Italic = false;
    BYTE Charset = DEFAULT_CHARSET;
    // The text colour; clDefault keeps the control's own.
    TColor Color = clDefault;

    // Sets Height from a size in points for the screen's resolution.
    void SetSize(int points);
    bool operator==(const TFont& other) const;
};

// Sets the part of font that a design's "Font.Name", "Font.Height", "Font.Size", "Font.Style",
// "Font.Charset" or "Font.Color" gives; raises EReadError for any other.
void SetDesignFont(TFont& font, const TDesignProperty& property);

// The GDI font of a TFont, owned; the default font is the stock object, which nobody owns.
class TScopedFont {
public:
    TScopedFont() = default;
    explicit TScopedFont(const TFont& font);

    HFONT Get() const { return FCreated.IsValid() ? FCreated.Get() : FStock; }

private:
    TScopedGdiObject<HFONT> FCreated;
    HFONT FStock = nullptr;
};
