#include "InternetUtils.h"

#include <algorithm>
#include <cmath>

#include "AsciiText.h"
#include "CodePage.h"
#include "TextHelpers.h"

uint8_t CalcPercent(uint64_t part, uint64_t total)
{
    if (total == 0)
        return 0;
    // Done in long double where it is wider; a share above what 64 bits hold gives 0, like any
    // other arithmetic fault. Otherwise the 8-bit result wraps like the byte it is kept in.
    const long double percent = std::nearbyint(static_cast<long double>(part) * 100 / total);
    if (percent >= 18446744073709551616.0L)
        return 0;
    return static_cast<uint8_t>(static_cast<uint64_t>(percent));
}

void SplitAtSeparator(const std::string& separator, const std::string& text, bool noMatchGoesRight,
                      unsigned flags, std::string& left, std::string& right)
{
    const size_t position = text.find(separator);
    if (position == std::string::npos) {
        left = noMatchGoesRight ? std::string() : text;
        right = noMatchGoesRight ? text : std::string();
        return;
    }
    left = text.substr(0, position);
    right = text.substr(position + separator.size());
    if (flags & SeparatorToLeft)
        left += separator;
    if (flags & SeparatorToRight)
        right = separator + right;
}

std::string WithURLScheme(const std::string& url)
{
    return url.find("://") == std::string::npos ? "http://" + url : url;
}

std::string BrowsableURL(const std::string& url)
{
    const bool breaksArgument = std::any_of(url.begin(), url.end(), [](char c) {
        return c == '"' || static_cast<unsigned char>(c) < ' ' || c == '\x7F';
    });
    if (breaksArgument)
        return std::string();
    const std::string full = WithURLScheme(url);
    const std::string upper = AsciiUpperCase(full);
    if (upper.compare(0, 7, "HTTP://") == 0 || upper.compare(0, 8, "HTTPS://") == 0)
        return full;
    return std::string();
}

std::string BrowserArgument(const std::string& address)
{
    // Backslashes in front of the closing quote are doubled, or they would escape it; the
    // second byte of a double-byte character is no backslash, and doubling it would add one.
    size_t trailing = 0;
    for (size_t position = 0; position < address.size();) {
        const bool pair = IsLeadByte(address[position]) && position + 1 < address.size();
        trailing = !pair && address[position] == '\\' ? trailing + 1 : 0;
        position += pair ? 2 : 1;
    }
    return "\"" + address + std::string(trailing, '\\') + "\"";
}

std::string ExtractURLFileName(const std::string& url)
{
    return url.substr(PastLastCharacterOf(url, "/\\:"));
}
