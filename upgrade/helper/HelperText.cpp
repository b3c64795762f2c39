/*
 * Fixed-buffer text handling for the helper. Every append goes through the counted Append, which
 * keeps the zero byte after Length and refuses text that does not fit whole.
 */
#include "HelperText.h"

namespace {

char FoldLetter(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

unsigned TextLength(const char* text)
{
    unsigned length = 0;
    while (text[length] != '\0')
        ++length;
    return length;
}

void THelperText::Clear()
{
    Length = 0;
    Chars[0] = '\0';
}

bool THelperText::Append(const char* chars, unsigned count)
{
    // Room is kept for the zero byte: at Length = capacity - 1, even one character is refused.
    if (count >= HelperTextCapacity - Length)
        return false;
    for (unsigned i = 0; i < count; ++i)
        Chars[Length + i] = chars[i];
    Length += count;
    Chars[Length] = '\0';
    return true;
}

bool THelperText::Append(const char* text)
{
    return Append(text, TextLength(text));
}

bool THelperText::Append(const THelperText& text)
{
    return Append(text.Chars, text.Length);
}

bool THelperText::Append(char c)
{
    return Append(&c, 1);
}

void THelperText::Cut(unsigned count)
{
    // A count at or beyond Length changes nothing, so Cut never lengthens the text.
    if (count < Length) {
        Length = count;
        Chars[Length] = '\0';
    }
}

bool THelperText::EndsWithFolded(const char* suffix) const
{
    const unsigned count = TextLength(suffix);
    if (count > Length)
        return false;
    for (unsigned i = 0; i < count; ++i)
        if (FoldLetter(Chars[Length - count + i]) != FoldLetter(suffix[i]))
            return false;
    return true;
}

unsigned THelperText::NameStart(TLeadByteTest isLeadByte) const
{
    unsigned start = 0;
    for (unsigned i = 0; i < Length; ++i) {
        // Skips the trail byte after a lead byte, so a trail byte equal to "\" is not taken as a
        // separator. A lead byte in the last position is tested as itself.
        if (isLeadByte(static_cast<unsigned char>(Chars[i])) && i + 1 < Length)
            ++i;
        else if (Chars[i] == '\\')
            start = i + 1;
    }
    return start;
}
