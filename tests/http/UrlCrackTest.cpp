#include <gtest/gtest.h>

#include <string>

#include "InternetUtils.h"
#include "InternetUtilsWin.h"

TEST(UrlCrack, SplitsAUrlIntoItsParts)
{
    TURLParts parts;
    ASSERT_TRUE(CrackURL("https://user:secret@host.example:8443/dir/setup.exe?v=2#top", parts));
    EXPECT_EQ(parts.Scheme, "https");
    EXPECT_EQ(parts.HostName, "host.example");
    EXPECT_EQ(parts.Port, 8443);
    EXPECT_EQ(parts.UserName, "user");
    EXPECT_EQ(parts.Password, "secret");
    EXPECT_EQ(parts.URLPath, "/dir/setup.exe");
    EXPECT_EQ(parts.ExtraInfo, "?v=2#top");
}

TEST(UrlCrack, ReadsAUrlWithoutSchemeAsHttpOnItsDefaultPort)
{
    TURLParts parts;
    ASSERT_TRUE(CrackURL("www.example.com/a.txt", parts));
    EXPECT_EQ(parts.Scheme, "http");
    EXPECT_EQ(parts.HostName, "www.example.com");
    EXPECT_EQ(parts.Port, 80);
    EXPECT_EQ(parts.URLPath, "/a.txt");
    EXPECT_EQ(parts.ExtraInfo, "");
}

TEST(UrlCrack, FailsWhenAPartDoesNotFitItsBuffer)
{
    TURLParts parts;
    EXPECT_FALSE(CrackURL("http://" + std::string(300, 'h') + ".example/", parts));
    EXPECT_FALSE(CrackURL("http://host.example/" + std::string(2100, 'p'), parts));
}

TEST(UrlCrack, ExtractURLHostIsTheCrackedHost)
{
    const struct {
        std::string url;
        std::string host;
    } cases[] = {
        {"http://www.example.com/dir/a.exe", "www.example.com"},
        {"https://user:secret@host.example:8080/x", "host.example"},
        {"host.example/path/file.txt", "host.example"},
        {"http://host.example?x=1", "host.example"},
        {"http://127.0.0.1:49152/info.txt", "127.0.0.1"},
        {"http://[::1]:8080/a", "[::1]"},
        {"http:///path", ""},
        // A host too long for the cracker's buffer: the URL cannot be cracked.
        {"http://" + std::string(300, 'h') + ".example/", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExtractURLHost(c.url), c.host) << c.url;
}
