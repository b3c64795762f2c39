/*
 * Cracks a URL into its parts with the platform's cracker, giving each part a fixed buffer, and
 * reads a URL's host from the result.
 */
#include "InternetUtils.h"
#include "InternetUtilsWin.h"

#include <wininet.h>

#include <cstring>
#include <vector>

namespace {

// The text the cracker wrote, read no further than the buffer whatever length it reports.
std::string BufferText(const std::vector<char>& buffer)
{
    // strnlen stops at the first zero or at the buffer's end, so a missing terminator cannot make
    // the read run past the vector.
    return std::string(buffer.data(), strnlen(buffer.data(), buffer.size()));
}

} // namespace

bool CrackURL(const std::string& url, TURLParts& parts)
{
    const std::string full = WithURLScheme(url);
    // Capacities in characters, the terminating zero included.
    std::vector<char> scheme(33), host(257), user(129), password(129), path(2049), extra(2049);
    // Zeroed so that fields not set here start empty; each buffer below is passed with its full
    // capacity as its length.
    URL_COMPONENTSA components = {};
    components.dwStructSize = sizeof(components);
    components.lpszScheme = scheme.data();
    components.dwSchemeLength = static_cast<DWORD>(scheme.size());
    components.lpszHostName = host.data();
    components.dwHostNameLength = static_cast<DWORD>(host.size());
    components.lpszUserName = user.data();
    components.dwUserNameLength = static_cast<DWORD>(user.size());
    components.lpszPassword = password.data();
    components.dwPasswordLength = static_cast<DWORD>(password.size());
    components.lpszUrlPath = path.data();
    components.dwUrlPathLength = static_cast<DWORD>(path.size());
    components.lpszExtraInfo = extra.data();
    components.dwExtraInfoLength = static_cast<DWORD>(extra.size());
    // ICU_ESCAPE has unsafe characters come back escaped; on failure the caller's parts are left
    // as they were.
    if (!InternetCrackUrlA(full.c_str(), static_cast<DWORD>(full.size()), ICU_ESCAPE, &components))
        return false;
    parts.Scheme = BufferText(scheme);
    parts.HostName = BufferText(host);
    parts.Port = components.nPort;
    parts.ExtraInfo = BufferText(extra);
    parts.Password = BufferText(password);
    parts.UserName = BufferText(user);
    parts.URLPath = BufferText(path);
    return true;
}

std::string ExtractURLHost(const std::string& url)
{
    TURLParts parts;
    // A URL that cannot be cracked gives an empty host rather than a partial one.
    return CrackURL(url, parts) ? parts.HostName : std::string();
}
