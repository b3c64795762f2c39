/*
 * Parses header numbers strictly, takes the realm out of an authentication request, builds the
 * Range line and names connection status codes. Both number readers give 0 for empty text, any
 * non-digit or a value out of range.
 */
#include "HttpText.h"

#include <limits>

int32_t HeaderInteger(const std::string& text)
{
    size_t i = 0;
    // A leading sign is skipped, since i advances only when there is one, and only a minus sets
    // negative.
    const bool negative = !text.empty() && (text[0] == '-' || text[0] == '+') && text[i++] == '-';
    // Empty text or a lone sign gives 0.
    if (i == text.size())
        return 0;
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return 0;
        value = value * 10 + (text[i] - '0');
        // The limit sits one above INT32_MAX so that -2147483648 can still be read, and it keeps
        // the int64 sum from overflowing.
        if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1)
            return 0;
    }
    value = negative ? -value : value;
    // A positive 2147483648 passes the loop and is rejected only here, once the sign is applied.
    if (value > std::numeric_limits<int32_t>::max())
        return 0;
    return static_cast<int32_t>(value);
}

uint64_t HeaderSize(const std::string& text)
{
    if (text.empty())
        return 0;
    constexpr uint64_t limit = std::numeric_limits<int64_t>::max();
    uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return 0;
        const unsigned digit = static_cast<unsigned>(c - '0');
        // Checked before multiplying, so the sum never passes INT64_MAX: after 922337203685477580
        // only digits up to 7 are accepted.
        if (value > (limit - digit) / 10)
            return 0;
        value = value * 10 + digit;
    }
    return value;
}

std::string AuthenticationRealm(const std::string& challenge)
{
    const size_t found = challenge.find("=\"");
    if (found == std::string::npos)
        return challenge;
    const std::string rest = challenge.substr(found + 2);
    // Drops the last character, which is the closing quote when the realm ends the text.
    return rest.empty() ? rest : rest.substr(0, rest.size() - 1);
}

std::string RangeHeaderLine(int32_t startRange, int32_t endRange)
{
    // An endRange of 0 on its own leaves the range open, as in bytes=500-.
    if (startRange == 0 && endRange == 0)
        return {};
    std::string line = "RANGE: bytes=" + std::to_string(startRange) + "-";
    if (endRange != 0)
        line += std::to_string(endRange);
    return line + "\r\n";
}

const char* StatusChangeText(uint32_t status)
{
    switch (status) {
    case 10: return "Resolving name";
    case 11: return "Name resolved";
    case 20: return "Connecting to server";
    case 21: return "Connected";
    case 30: return "Sending Request";
    case 31: return "Request sent";
    case 40: return "Receiving response";
    case 41: return "Response received";
    case 42: return "CTL Response received";
    case 43: return "Prefetch";
    case 50: return "Closing connection";
    case 51: return "Connection closed";
    case 60: return "Handle created";
    case 70: return "Handle closing";
    case 100: return "Request complete";
    case 110: return "Redirect";
    case 120: return "Intermediate response";
    case 200: return "State change";
    default: return "Unknown status";
    }
}
