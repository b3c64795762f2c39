#pragma once
// Small text helpers shared by the parsers of this folder. Blanks are every byte up to the
// space, as in the headers and commands these parsers read.

#include <string>
#include <string_view>

#include "CodePage.h"

inline bool IsBlank(char c)
{
    return static_cast<unsigned char>(c) <= ' ';
}

inline std::string TrimLeft(const std::string& text)
{
    size_t start = 0;
    while (start < text.size() && IsBlank(text[start]))
        ++start;
    return text.substr(start);
}

inline std::string Trim(const std::string& text)
{
    size_t end = text.size();
    while (end > 0 && IsBlank(text[end - 1]))
        --end;
    return TrimLeft(text.substr(0, end));
}

// The position just past the last of characters in text, or 0 when it holds none. Text is
// walked character by character: the second byte of a double-byte character may look like
// "\" and is none.
inline size_t PastLastCharacterOf(const std::string& text, std::string_view characters)
{
    size_t past = 0;
    for (size_t position = 0; position < text.size();) {
        if (IsLeadByte(text[position]) && position + 1 < text.size()) {
            position += 2;
            continue;
        }
        if (characters.find(text[position++]) != std::string_view::npos)
            past = position;
    }
    return past;
}
