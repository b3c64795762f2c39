#pragma once
// Small text helpers shared by the parsers of this folder. Blanks are every byte up to the
// space, as in the headers and commands these parsers read.

#include <string>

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
