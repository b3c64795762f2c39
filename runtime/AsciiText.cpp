/*
 * Case folding and comparison limited to ASCII letters; other bytes convert and compare unchanged.
 */
#include "AsciiText.h"

#include <algorithm>

int DigitValue(char c, int base)
{
    int digit = -1;
    if (IsAsciiDigit(c))
        digit = c - '0';
    else if (AsciiLower(c) >= 'a' && AsciiLower(c) <= 'f')
        digit = AsciiLower(c) - 'a' + 10;
    // Letters a to f give 10 to 15, then base cuts them off: DigitValue('a', 10) finds 10, which
    // is not below 10, so -1.
    return digit < base ? digit : -1;
}

std::string AsciiLowerCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), AsciiLower);
    return text;
}

std::string AsciiUpperCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), AsciiUpper);
    return text;
}

bool SameTextAscii(const std::string& a, const std::string& b)
{
    // Equal sizes plus a prefix match over the whole length means equal text.
    return a.size() == b.size() && StartsWithTextAscii(a, b);
}

bool StartsWithTextAscii(const std::string& text, const std::string& prefix)
{
    return text.size() >= prefix.size()
        && std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}
