/*
 * Finds where the head of an HTTP answer ends, then reads its status line and the Location,
 * Content-Length and Transfer-Encoding headers into a THttpResponseHead. HttpResponseHeadLength
 * accepts either a CRLF or a bare-LF empty line as the end. ParseHttpResponseHead splits the head
 * into lines and requires the first to be a status line. It writes result only when the whole head
 * has been read.
 */
#include "HttpResponseHead.h"

#include "AsciiText.h"

namespace {
std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    // The last non-blank character surely exists here, since the first one was found.
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Decimal digits only, at most 18 of them; -1 for anything else.
int64_t ParseLength(const std::string& text)
{
    // Eighteen nines stay below the int64_t maximum, so value * 10 + digit cannot overflow.
    if (text.empty() || text.size() > 18)
        return -1;
    int64_t value = 0;
    for (const char c : text) {
        if (!IsAsciiDigit(c))
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

bool ParseStatusLine(const std::string& line, int& status)
{
    if (line.compare(0, 5, "HTTP/") != 0)
        return false;
    const size_t space = line.find(' ');
    // Three characters must follow the first space: in "HTTP/1.1 200 OK" the space is at 8 and the
    // digits at 9 to 11.
    if (space == std::string::npos || line.size() < space + 4)
        return false;
    status = 0;
    for (size_t i = space + 1; i < space + 4; ++i) {
        if (!IsAsciiDigit(line[i]))
            return false;
        status = status * 10 + (line[i] - '0');
    }
    // Exactly three digits, then the end or a space, so "HTTP/1.1 2000" is refused.
    return line.size() == space + 4 || line[space + 4] == ' ';
}
} // namespace

size_t HttpResponseHeadLength(const std::string& data)
{
    const size_t crlf = data.find("\r\n\r\n");
    const size_t lf = data.find("\n\n");
    const size_t crlfEnd = crlf == std::string::npos ? std::string::npos : crlf + 4;
    const size_t lfEnd = lf == std::string::npos ? std::string::npos : lf + 2;
    // npos is the largest size_t, so this picks whichever end comes first: "A\n\nB\r\n\r\n" gives
    // 3.
    const size_t end = crlfEnd < lfEnd ? crlfEnd : lfEnd;
    return end == std::string::npos ? 0 : end;
}

bool ParseHttpResponseHead(const std::string& head, THttpResponseHead& result)
{
    THttpResponseHead parsed;
    size_t start = 0;
    bool first = true;
    while (start < head.size()) {
        size_t end = head.find('\n', start);
        if (end == std::string::npos)
            end = head.size();
        std::string line = head.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (first) {
            if (!ParseStatusLine(line, parsed.Status))
                return false;
            first = false;
            continue;
        }
        const size_t colon = line.find(':');
        // Lines without a colon are skipped, including the empty line that ends the head.
        if (colon == std::string::npos)
            continue;
        const std::string name = AsciiLowerCase(Trimmed(line.substr(0, colon)));
        const std::string value = Trimmed(line.substr(colon + 1));
        if (name == "location") {
            parsed.Location = value;
        } else if (name == "content-length") {
            const int64_t length = ParseLength(value);
            // A second length that differs makes both unreadable.
            if (length < 0 || (parsed.ContentLength >= 0 && parsed.ContentLength != length))
                parsed.LengthUnreadable = true;
            parsed.ContentLength = length;
        } else if (name == "transfer-encoding") {
            parsed.TransferEncoding = AsciiLowerCase(value);
        }
    }
    // An empty head never saw a status line.
    if (first)
        return false;
    if (parsed.LengthUnreadable)
        parsed.ContentLength = -1;
    result = parsed;
    return true;
}
