#include "HttpUrl.h"

#include <cctype>

namespace {
bool StartsWithNoCase(const std::string& text, const char* prefix)
{
    size_t i = 0;
    for (; prefix[i] != '\0'; ++i) {
        if (i >= text.size()
            || std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    }
    return true;
}

bool ParsePort(const std::string& text, uint16_t& port)
{
    if (text.empty() || text.size() > 5)
        return false;
    unsigned value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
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
    const size_t colon = text.find_first_of(":/?#");
    if (colon == std::string::npos || colon == 0 || text[colon] != ':'
        || !std::isalpha(static_cast<unsigned char>(text[0])))
        return false;
    for (size_t i = 0; i < colon; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.')
            return false;
    }
    return true;
}
} // namespace

bool ParseHttpUrl(const std::string& url, THttpUrl& result)
{
    static const char scheme[] = "http://";
    if (!StartsWithNoCase(url, scheme))
        return false;
    const std::string rest = url.substr(sizeof(scheme) - 1);
    const size_t authorityEnd = rest.find_first_of("/?#");
    const std::string authority = rest.substr(0, authorityEnd);
    std::string path = authorityEnd == std::string::npos ? std::string() : rest.substr(authorityEnd);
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
    result = parsed;
    return true;
}

std::string HttpAuthority(const THttpUrl& url)
{
    return url.Port == 80 ? url.Host : url.Host + ":" + std::to_string(url.Port);
}

std::string ResolveHttpLocation(const THttpUrl& base, const std::string& location)
{
    if (HasScheme(location))
        return location;
    if (location.compare(0, 2, "//") == 0)
        return "http:" + location;
    const std::string root = "http://" + HttpAuthority(base);
    if (!location.empty() && location[0] == '/')
        return root + location;
    const std::string basePath = base.Path.substr(0, base.Path.find('?'));
    return root + basePath.substr(0, basePath.rfind('/') + 1) + location;
}
