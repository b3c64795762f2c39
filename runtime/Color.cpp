/*
 * Maps design-time colour names and integers to TColor values and turns a TColor into an RGB value
 * for drawing.
 */
#include "Color.h"

#include <vector>

#include "Exceptions.h"

namespace {
// DesignEnum matches a name against this table's names in order, so the position it returns
// indexes the colour.
const struct {
    const char* Name;
    TColor Color;
} Colors[] = {
    {"clBlack", 0x000000},
    {"clMaroon", 0x000080},
    {"clGreen", 0x008000},
    {"clNavy", 0x800000},
    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},
    {"clBlue", 0xFF0000},
    {"clWhite", 0xFFFFFF},
    {"clDefault", clDefault},
    {"clWindow", clSystemColor | COLOR_WINDOW},
    {"clWindowText", clSystemColor | COLOR_WINDOWTEXT},
    {"clBtnFace", clSystemColor | COLOR_BTNFACE},
    {"clBtnText", clSystemColor | COLOR_BTNTEXT},
    {"clBtnShadow", clSystemColor | COLOR_BTNSHADOW},
    {"clBtnHighlight", clSystemColor | COLOR_BTNHIGHLIGHT},
    {"clHighlight", clSystemColor | COLOR_HIGHLIGHT},
    {"clHighlightText", clSystemColor | COLOR_HIGHLIGHTTEXT},
    {"clGrayText", clSystemColor | COLOR_GRAYTEXT},
};
} // namespace

COLORREF ColorToRGB(TColor color)
{
    // The low byte under the system flag is a COLOR_ index: clSystemColor | COLOR_WINDOW reads the
    // user's window colour through GetSysColor.
    if ((color & clSystemColor) == clSystemColor)
        return GetSysColor(static_cast<int>(color & 0xFF));
    return color & 0xFFFFFF;
}

TColor DesignColor(const TDesignProperty& property)
{
    if (property.Value.Kind == TDesignValueKind::Integer) {
        // Integers take only plain RGB values, so system colours and clDefault can be given only
        // by name.
        if (property.Value.Integer < 0 || property.Value.Integer > 0xFFFFFF)
            throw EReadError(Format("Property %s expects a colour", property.Name.c_str()));
        return static_cast<TColor>(property.Value.Integer);
    }
    std::vector<const char*> names;
    for (const auto& color : Colors)
        names.push_back(color.Name);
    return Colors[DesignEnum(property, names)].Color;
}
