#pragma once
// Texts of the upgrade helper, which runs without a C or C++ runtime: fixed buffers and no
// allocation. An append that does not fit is refused whole and reported.

// A whole command line (the platform allows 32767 characters) with a file name and quotes.
constexpr unsigned HelperTextCapacity = 32768 + 512;

// Whether a byte starts a double-byte character of the system code page: a trail byte may be
// a "\" and must not be taken for one.
using TLeadByteTest = bool (*)(unsigned char c);

struct THelperText {
    char Chars[HelperTextCapacity]; // always ends with a zero byte after Length characters
    unsigned Length;

    void Clear();
    bool Append(const char* chars, unsigned count);
    bool Append(const char* text);
    bool Append(const THelperText& text);
    bool Append(char c);
    // Keeps the first count characters.
    void Cut(unsigned count);
    // True when the text ends with suffix, the letters A to Z matching in either case.
    bool EndsWithFolded(const char* suffix) const;
    // The position just after the last "\" that is no trail byte; 0 when there is none.
    unsigned NameStart(TLeadByteTest isLeadByte) const;
};

unsigned TextLength(const char* text);
