#pragma once
// Digits and letter case of the ASCII range, whatever the C library's locale says: protocol,
// design and settings texts are read with these, and bytes of the system code page above 0x7F
// stay as they are.

#include <string>

inline bool IsAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

inline bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The value of c as a digit in base (up to 16), or -1 when it is none.
int DigitValue(char c, int base);

inline char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline char AsciiUpper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string AsciiLowerCase(std::string text);
std::string AsciiUpperCase(std::string text);
// a and b equal when ASCII letter case is ignored.
bool SameTextAscii(const std::string& a, const std::string& b);
// text begins with prefix when ASCII letter case is ignored.
bool StartsWithTextAscii(const std::string& text, const std::string& prefix);
