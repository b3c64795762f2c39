/*
 * Turns the text of a skin file into a TSkinDescription. ParseSkinFile walks the text line by line
 * and keeps the current lower-cased section. It hands each key and value of an element section to
 * ReadElementValue, which sends it to the reader for rectangles, margins, colours or fonts. Those
 * readers write their output only when the whole value is valid, so a bad value leaves the element
 * as it was. After the last line, every element is marked usable or not.
 */
#include "SkinFile.h"

#include <vector>

#include "AsciiText.h"
#include "IniInteger.h"

namespace {
// Strips spaces and tabs only; an all-blank text gives an empty string.
std::string Trim(const std::string& text)
{
    const char* blanks = " \t";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// Splits at every comma and trims each field, so "a, ,b" gives three fields with an empty middle
// one, and a text without commas, even an empty text, gives one field.
std::vector<std::string> SplitFields(const std::string& text)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        fields.push_back(Trim(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
        if (comma == std::string::npos)
            return fields;
        start = comma + 1;
    }
}

// A decimal number within -limit ... limit; a sign only where negative values make sense.
bool ReadNumber(const std::string& text, bool allowNegative, int limit, int& value)
{
    size_t position = 0;
    bool negative = false;
    if (allowNegative && !text.empty() && text[0] == '-') {
        negative = true;
        position = 1;
    }
    // An empty text or a lone "-" has no digits and is refused; leading zeros are accepted.
    if (position == text.size())
        return false;
    long long number = 0;
    for (; position < text.size(); ++position) {
        const int digit = DigitValue(text[position], 10);
        if (digit < 0)
            return false;
        number = number * 10 + digit;
        // Checking the limit after every digit stops a long digit string before it can overflow:
        // with limit 4096, "4097" fails at its last digit.
        if (number > limit)
            return false;
    }
    value = static_cast<int>(negative ? -number : number);
    return true;
}

// Exactly four comma-separated numbers, none negative, each at most MaxSkinCoordinate.
bool ReadNumbers(const std::string& text, int (&numbers)[4])
{
    const std::vector<std::string> fields = SplitFields(text);
    if (fields.size() != 4)
        return false;
    for (size_t i = 0; i < 4; ++i)
        if (!ReadNumber(fields[i], false, MaxSkinCoordinate, numbers[i]))
            return false;
    return true;
}

// "left,top,width,height": a tile of at least one pixel inside the largest bitmap.
bool ReadRect(const std::string& text, TSkinRect& rect)
{
    int n[4];
    // A zero width or height is refused, and the far edge must stay within MaxSkinCoordinate:
    // "4000,0,97,10" reaches 4097 and fails.
    if (!ReadNumbers(text, n) || n[2] == 0 || n[3] == 0 || n[0] + n[2] > MaxSkinCoordinate
        || n[1] + n[3] > MaxSkinCoordinate)
        return false;
    rect = TSkinRect{n[0], n[1], n[2], n[3]};
    return true;
}

bool ReadMargins(const std::string& text, TSkinMargins& margins)
{
    int n[4];
    if (!ReadNumbers(text, n))
        return false;
    margins = TSkinMargins{n[0], n[1], n[2], n[3]};
    return true;
}

// "#RRGGBB", stored the platform's way round.
bool ReadColor(const std::string& text, TSkinColor& color)
{
    // Red and blue swap places: "#102030" reads as 0x102030 and is stored as 0x302010.
    if (text.size() != 7 || text[0] != '#')
        return false;
    TSkinColor rgb = 0;
    for (size_t i = 1; i < 7; ++i) {
        const int digit = DigitValue(text[i], 16);
        if (digit < 0)
            return false;
        rgb = rgb * 16 + static_cast<TSkinColor>(digit);
    }
    color = ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
    return true;
}

// "name,height[,bold][,italic]"; the name fits the platform's 31 bytes.
bool ReadFont(const std::string& text, TSkinFont& font)
{
    const std::vector<std::string> fields = SplitFields(text);
    TSkinFont read;
    // The height may be negative but not zero, within 256 either way; any style word other than
    // bold or italic, in any letter case, refuses the whole font.
    if (fields.size() < 2 || fields[0].empty() || fields[0].size() > 31
        || !ReadNumber(fields[1], true, 256, read.Height) || read.Height == 0)
        return false;
    read.Name = fields[0];
    for (size_t i = 2; i < fields.size(); ++i) {
        const std::string style = AsciiLowerCase(fields[i]);
        if (style == "bold")
            read.Bold = true;
        else if (style == "italic")
            read.Italic = true;
        else
            return false;
    }
    font = read;
    return true;
}

bool EndsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The first value of a key counts, as with the platform's own INI reading.
void ReadElementValue(TSkinElement& element, const std::string& key, const std::string& value)
{
    // Any key ending in "color" is read as a colour, and any other key becomes an area name. A
    // value that fails to parse stores nothing, so a later valid line with the same key still
    // counts; an empty bitmap value likewise leaves room for a later one.
    if (key == "bitmap") {
        if (element.Bitmap.empty())
            element.Bitmap = value;
    } else if (key == "margins") {
        ReadMargins(value, element.Margins);
    } else if (key == "font") {
        // HasFont turns true only when the font parses, so a malformed first font line lets a
        // later one count.
        if (!element.HasFont)
            element.HasFont = ReadFont(value, element.Font);
    } else if (EndsWith(key, "color")) {
        TSkinColor color;
        if (element.Colors.count(key) == 0 && ReadColor(value, color))
            element.Colors[key] = color;
    } else {
        TSkinRect rect;
        if (element.Areas.count(key) == 0 && ReadRect(value, rect))
            element.Areas[key] = rect;
    }
}

bool MarginsFit(const TSkinMargins& margins, const TSkinRect& area)
{
    // Strict comparisons keep at least one pixel for the stretched middle: an area 10 wide takes
    // left and right margins of 4 and 5, but not 5 and 5.
    return margins.Left + margins.Right < area.Width && margins.Top + margins.Bottom < area.Height;
}

bool ElementUsable(const TSkinElement& element)
{
    // The element's single set of margins must fit every one of its areas, parts included, not
    // only "normal".
    if (!IsPlainSkinFileName(element.Bitmap) || element.Areas.count("normal") == 0)
        return false;
    for (const auto& area : element.Areas)
        if (!MarginsFit(element.Margins, area.second))
            return false;
    return true;
}
} // namespace

const TSkinElement* TSkinDescription::Find(const std::string& name) const
{
    // Section names are stored lower-cased, so lookups ignore letter case.
    const auto found = Elements.find(AsciiLowerCase(name));
    return found == Elements.end() ? nullptr : &found->second;
}

bool IsPlainSkinFileName(const std::string& name)
{
    // Names longer than 64 bytes are refused as well.
    if (name.empty() || name.size() > 64 || name == "." || name == "..")
        return false;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        // A trail byte of a double-byte character may look like '\\': such names are refused
        // too, which errs on the safe side.
        if (byte < 0x20 || byte == 0x7F || std::string("\\/:*?\"<>|").find(c) != std::string::npos)
            return false;
    }
    return true;
}

TSkinDescription ParseSkinFile(const std::string& text)
{
    TSkinDescription skin;
    std::string section;
    size_t start = 0;
    while (start < text.size()) {
        // Lines end at '\n'; a '\r' before it is dropped below, so both line endings read alike.
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        line = Trim(line);
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        if (line[0] == '[') {
            const size_t close = line.find(']');
            // A header without ']' clears the section, so the key lines after it are skipped until
            // the next valid header, as are keys before the first header.
            section = close == std::string::npos ? std::string() : AsciiLowerCase(Trim(line.substr(1, close - 1)));
            continue;
        }
        const size_t equals = line.find('=');
        if (section.empty() || equals == std::string::npos)
            continue;
        const std::string key = AsciiLowerCase(Trim(line.substr(0, equals)));
        const std::string value = Trim(line.substr(equals + 1));
        // The "skin" section holds only the skin's name and is not an element.
        if (section == "skin") {
            if (key == "name" && skin.Name.empty())
                skin.Name = value;
        } else if (!key.empty()) {
            // The first key line creates the element even when none of its values is valid; such
            // an element has no bitmap and ends up unusable.
            ReadElementValue(skin.Elements[section], key, value);
        }
    }
    // Usability is judged only after the whole file is read, since bitmap, areas and margins may
    // come in any order.
    for (auto& element : skin.Elements)
        element.second.Usable = ElementUsable(element.second);
    return skin;
}
