#pragma once
// The service the client belongs to. The site root comes from the build, so that a test or
// demo build can point at a local service.

#include <string>

constexpr const char* ProductDisplayName = "Vokaro";
// Scheme and host, no path; defined in ServiceSite.cpp from the build's VOKARO_SITE_URL.
extern const char ServiceSiteUrl[];
// The forum where users leave their feedback.
constexpr const char* FeedbackForumUrl = "http://forum.vokaro.example";
// The host of a "scheme://host" address.
inline std::string SiteHostName(const std::string& url)
{
    const size_t scheme = url.find("://");
    return scheme == std::string::npos ? url : url.substr(scheme + 3);
}
