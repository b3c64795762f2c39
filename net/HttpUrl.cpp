#include "HttpUrl.h"

#include <algorithm>

#include "AsciiText.h"

namespace {
bool ParsePort(const std::string& text, uint16_t& port)
{
    // At most five digits, so value cannot overflow; 0 and values above 65535 are refused.
    if (text.empty() || text.size() > 5)
        return false;
    unsigned value = 0;
    for (const char c : text) {
        if (!IsAsciiDigit(c))
            return false;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (value == 0 || value > 65535)
        return false;
    port = static_cast<uint16_t>(value);
    return true;
}
// "scheme:..." with a scheme of letters, digits, "+", "-" and "." that starts with a letter.
bool HasScheme(const std::string& text)
{
    // The colon must come before any "/", "?" or "#": "a/b:c" has no scheme and is resolved as a
    // relative path.
    const size_t colon = text.find_first_of(":/?#");
    if (colon == std::string::npos || colon == 0 || text[colon] != ':'
        || !IsAsciiLetter(text[0]))
        return false;
    for (size_t i = 0; i < colon; ++i) {
        const char c = text[i];
        if (!IsAsciiLetter(c) && !IsAsciiDigit(c) && c != '+' && c != '-' && c != '.')
            return false;
    }
    return true;
}

struct TPathAndQuery {
    std::string Path;
    std::string Query; // with its "?", or empty
};

TPathAndQuery SplitQuery(const std::string& text)
{
    // The query keeps its "?", so joining Path and Query gives the text back.
    const size_t question = text.find('?');
    if (question == std::string::npos)
        return {text, {}};
    return {text.substr(0, question), text.substr(question)};
}

bool StartsWith(const std::string& text, const char* prefix)
{
    return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

// "." and ".." segments taken out of a path, as the web's address rules do it.
std::string RemoveDotSegments(std::string input)
{
    // For "/a/b/../c", the output goes "/a", "/a/b", then back to "/a" on "/../", and ends as
    // "/a/c".
    std::string output;
    while (!input.empty()) {
        if (StartsWith(input, "../")) {
            input.erase(0, 3);
        } else if (StartsWith(input, "./")) {
            input.erase(0, 2);
        } else if (StartsWith(input, "/./") || input == "/.") {
            input.replace(0, input == "/." ? 2 : 3, "/");
        } else if (StartsWith(input, "/../") || input == "/..") {
            input.replace(0, input == "/.." ? 3 : 4, "/");
            const size_t slash = output.rfind('/');
            // With no slash left in output, everything is dropped, so ".." never climbs above the
            // root.
            output.erase(slash == std::string::npos ? 0 : slash);
        } else if (input == "." || input == "..") {
            input.clear();
        } else {
            // The search starts at 1, so a segment keeps its leading slash.
            const size_t next = input.find('/', 1);
            output += input.substr(0, next);
            input.erase(0, next == std::string::npos ? input.size() : next);
        }
    }
    return output;
}
} // namespace

bool ParseHttpUrl(const std::string& url, THttpUrl& result)
{
    static const char scheme[] = "http://";
    if (!StartsWithTextAscii(url, scheme))
        return false;
    // The size of scheme includes its terminating zero.
    const std::string rest = url.substr(sizeof(scheme) - 1);
    const size_t authorityEnd = rest.find_first_of("/?#");
    const std::string authority = rest.substr(0, authorityEnd);
    std::string path = authorityEnd == std::string::npos ? std::string() : rest.substr(authorityEnd);
    // The fragment goes; the query stays in Path and is sent with the request.
    path = path.substr(0, path.find('#'));
    if (path.empty() || path[0] != '/')
        path.insert(0, "/");

    THttpUrl parsed;
    const size_t colon = authority.find(':');
    parsed.Host = authority.substr(0, colon);
    if (colon != std::string::npos && !ParsePort(authority.substr(colon + 1), parsed.Port))
        return false;
    if (parsed.Host.empty() || parsed.Host.find_first_of("@ \t\r\n") != std::string::npos)
        return false;
    if (path.find_first_of(" \t\r\n") != std::string::npos)
        return false;
    parsed.Path = path;
    // On failure result keeps its old value.
    result = parsed;
    return true;
}

std::string HttpAuthority(const THttpUrl& url)
{
    // Port 80 is left out, as the scheme's default.
    return url.Port == 80 ? url.Host : url.Host + ":" + std::to_string(url.Port);
}

std::string ResolveHttpLocation(const THttpUrl& base, const std::string& location)
{
    const std::string reference = location.substr(0, location.find('#'));
    if (HasScheme(reference))
        return reference;
    // A network-path reference keeps its own authority and only gains "http:". With no path, min
    // gives an empty path.
    if (reference.compare(0, 2, "//") == 0) {
        const size_t pathStart = reference.find_first_of("/?", 2);
        const TPathAndQuery path = SplitQuery(reference.substr(std::min(pathStart, reference.size())));
        return "http:" + reference.substr(0, pathStart) + RemoveDotSegments(path.Path) + path.Query;
    }
    const std::string root = "http://" + HttpAuthority(base);
    const TPathAndQuery from = SplitQuery(base.Path);
    const TPathAndQuery to = SplitQuery(reference);
    // An empty reference keeps the base path and query, while "?q" keeps the base path with the
    // new query.
    if (to.Path.empty())
        return root + from.Path + (reference.find('?') == std::string::npos ? from.Query : to.Query);
    if (to.Path[0] == '/')
        return root + RemoveDotSegments(to.Path) + to.Query;
    // The base path up to its last slash is joined to the reference: base "/a/b?x" with "c" gives
    // "/a/c".
    return root + RemoveDotSegments(from.Path.substr(0, from.Path.rfind('/') + 1) + to.Path) + to.Query;
}
