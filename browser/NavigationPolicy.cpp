/*
 * Implements the two address rules with plain character loops, using no locale and no system
 * calls. IsAllowedTopLevelAddress compares scheme prefixes without regard to ASCII letter case.
 * AsciiAddress copies ASCII units unchanged and writes every other UTF-16 unit or surrogate pair
 * as percent-escaped UTF-8 bytes.
 */
#include "NavigationPolicy.h"

#include <cstdint>

namespace {
// Only the text is folded to lower case, so each prefix must be written in lower case. A text
// shorter than the prefix fails before any index past its end is read.
bool StartsWithAsciiNoCase(const std::wstring& text, const char* prefix)
{
    size_t index = 0;
    for (; prefix[index] != '\0'; ++index) {
        if (index >= text.size())
            return false;
        wchar_t c = text[index];
        if (c >= L'A' && c <= L'Z')
            c = static_cast<wchar_t>(c - L'A' + L'a');
        if (c != static_cast<wchar_t>(prefix[index]))
            return false;
    }
    return true;
}

void AppendEscaped(std::string& out, uint32_t codePoint)
{
    static const char Hex[] = "0123456789ABCDEF";
    unsigned char bytes[4];
    size_t count = 0;
    // Callers pass only code points from 0x80 up, so the one-byte form is not needed. The lead
    // byte is chosen by range, and each continuation byte carries six bits. Example: U+00E9 gives
    // 0xC3 0xA9, which is written %C3%A9.
    if (codePoint < 0x800) {
        bytes[count++] = static_cast<unsigned char>(0xC0 | (codePoint >> 6));
    } else if (codePoint < 0x10000) {
        bytes[count++] = static_cast<unsigned char>(0xE0 | (codePoint >> 12));
        bytes[count++] = static_cast<unsigned char>(0x80 | ((codePoint >> 6) & 0x3F));
    } else {
        bytes[count++] = static_cast<unsigned char>(0xF0 | (codePoint >> 18));
        bytes[count++] = static_cast<unsigned char>(0x80 | ((codePoint >> 12) & 0x3F));
        bytes[count++] = static_cast<unsigned char>(0x80 | ((codePoint >> 6) & 0x3F));
    }
    bytes[count++] = static_cast<unsigned char>(0x80 | (codePoint & 0x3F));
    for (size_t i = 0; i < count; ++i) {
        out += '%';
        out += Hex[bytes[i] >> 4];
        out += Hex[bytes[i] & 0x0F];
    }
}

bool IsHighSurrogate(uint32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(uint32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
} // namespace

bool IsAllowedTopLevelAddress(const std::wstring& url)
{
    if (StartsWithAsciiNoCase(url, "http:") || StartsWithAsciiNoCase(url, "https:"))
        return true;
    // about:blank must match all 11 characters exactly, so about:blankx and about:blank#top are
    // refused.
    return url.size() == 11 && StartsWithAsciiNoCase(url, "about:blank");
}

std::string AsciiAddress(const std::wstring& url)
{
    constexpr uint32_t Replacement = 0xFFFD;
    std::string out;
    for (size_t i = 0; i < url.size(); ++i) {
        uint32_t c = static_cast<uint32_t>(url[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
            continue;
        }
        if (IsHighSurrogate(c) && i + 1 < url.size() && IsLowSurrogate(static_cast<uint32_t>(url[i + 1]))) {
            // A valid pair is combined into one code point and its low unit is skipped. Example:
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<uint32_t>(url[i + 1]) - 0xDC00);
            ++i;
        } else if (IsHighSurrogate(c) || IsLowSurrogate(c) || c > 0x10FFFF) {
            // A lone surrogate becomes U+FFFD, written %EF%BF%BD, so no invalid UTF-8 sequence is
            // written.
            c = Replacement;
        }
        AppendEscaped(out, c);
    }
    return out;
}
