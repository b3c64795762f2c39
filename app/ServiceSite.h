#pragma once
// The service the client belongs to. The site root comes from the build, so that a test or
// demo build can point at a local service.

#include <string>

constexpr const char* ProductDisplayName = "Vokaro";
constexpr const char* ServiceSiteUrl = VOKARO_SITE_URL;
// The forum where users leave their feedback.
constexpr const char* FeedbackForumUrl = "http://forum.vokaro.example";
// The player page the browser opens until the server's settings name another.
#ifdef VOKARO_HOME_URL
constexpr const char* DefaultHomeUrl = VOKARO_HOME_URL;
#else
constexpr const char* DefaultHomeUrl =
    "http://music.example.net/tracks/player.jsp?ids="
    "20310,%2020347,%2020384,%2020421,%2020458,%2020495,%2020532,%2020569,%2020606,%2020643,%2020680,"
    "%2020717,%2020754,%2020791,%2020828,%2020865,%2020902,%2020939,%2020976,%2021013,%2021050,%2021087,"
    "%2021124,%2021161,%2021198,%2021235,%2021272,%2021309,%2021346,%2021383,%2021420,%2021457,%2021494,"
    "%2021531,%2021568,%2021605,%2021642,%2021679,%2021716,%2021753,%2021790,%2021827";
#endif

// The host of a "scheme://host" address.
inline std::string SiteHostName(const std::string& url)
{
    const size_t scheme = url.find("://");
    return scheme == std::string::npos ? url : url.substr(scheme + 3);
}
