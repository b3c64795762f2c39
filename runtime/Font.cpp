/*
 * Turns font descriptions from form designs into GDI fonts. SetDesignFont fills a TFont one design
 * property at a time, SetSize converts points through the screen's vertical resolution, and
 * TScopedFont builds the GDI font, using the stock GUI font when the description asks for the
 * default.
 */
#include "Font.h"

#include <vector>

#include "Exceptions.h"

void TFont::SetSize(int points)
{
    const TScopedScreenDC screen(GetDC(nullptr));
    // The negative sign makes Height a character height. For example, 9 points at 96 dots per inch
    // gives MulDiv(9, 96, 72) = 12, so Height is -12.
    Height = -MulDiv(points, GetDeviceCaps(screen.Get(), LOGPIXELSY), 72);
}

bool TFont::operator==(const TFont& other) const
{
    // Color takes part, so two fonts that differ only in text colour compare unequal.
    return Name == other.Name && Height == other.Height && Bold == other.Bold && Italic == other.Italic
           && Charset == other.Charset && Color == other.Color;
}

void SetDesignFont(TFont& font, const TDesignProperty& property)
{
    const std::string& name = property.Name;
    if (name == "Font.Name") {
        font.Name = DesignString(property);
    } else if (name == "Font.Height") {
        font.Height = DesignInteger(property);
    } else if (name == "Font.Size") {
        font.SetSize(DesignInteger(property));
    } else if (name == "Font.Charset") {
        // DesignEnum returns an index into names, which is built in table order, so each name must
        // stay paired with its charset. A name not in the table raises EReadError from DesignEnum.
        static const struct {
            const char* Name;
            BYTE Charset;
        } charsets[] = {{"DEFAULT_CHARSET", DEFAULT_CHARSET}, {"ANSI_CHARSET", ANSI_CHARSET},
                        {"GB2312_CHARSET", GB2312_CHARSET}, {"CHINESEBIG5_CHARSET", CHINESEBIG5_CHARSET}};
        std::vector<const char*> names;
        for (const auto& charset : charsets)
            names.push_back(charset.Name);
        font.Charset = charsets[DesignEnum(property, names)].Charset;
    } else if (name == "Font.Color") {
        font.Color = DesignColor(property);
    } else if (name == "Font.Style") {
        if (property.Value.Kind != TDesignValueKind::Set)
            throw EReadError(Format("Property %s expects a set", name.c_str()));
        // A Style property replaces both flags: "[]" clears bold and italic, and "[fsBold]" also
        // clears italic. Because SetDesignFont writes straight into font, an invalid member leaves
        // the flags already changed.
        font.Bold = false;
        font.Italic = false;
        for (const std::string& style : property.Value.Items) {
            if (style == "fsBold")
                font.Bold = true;
            else if (style == "fsItalic")
                font.Italic = true;
            else
                throw EReadError(Format("Invalid value %s for property %s", style.c_str(), name.c_str()));
        }
    } else {
        throw EReadError(Format("Unknown property %s", name.c_str()));
    }
}

TScopedFont::TScopedFont(const TFont& font)
{
    // Charset and Color play no part in this test.
    if (font.Name.empty() && font.Height == 0 && !font.Bold && !font.Italic) {
        FStock = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
        return;
    }
    LOGFONTA description = {};
    description.lfHeight = font.Height;
    description.lfWeight = font.Bold ? FW_BOLD : FW_NORMAL;
    description.lfItalic = font.Italic ? TRUE : FALSE;
    description.lfCharSet = font.Charset;
    description.lfQuality = DEFAULT_QUALITY;
    // An empty name with a non-zero height or a style uses the dialog face. lstrcpynA cuts a
    // longer name to LF_FACESIZE - 1 characters plus the terminator.
    lstrcpynA(description.lfFaceName, font.Name.empty() ? "MS Shell Dlg" : font.Name.c_str(), LF_FACESIZE);
    FCreated.Reset(CreateFontIndirectA(&description));
    if (!FCreated.IsValid())
        throw EOSError(GetLastError(), Format("Cannot create font %s", font.Name.c_str()));
}
