#include <gtest/gtest.h>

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

TEST(UrlCrack, ExtractURLHostAgreesWithTheCracker)
{
    const char* const urls[] = {
        "http://www.example.com/dir/a.exe",
        "https://user:secret@host.example:8080/x",
        "host.example/path/file.txt",
        "http://host.example?x=1",
        "http://127.0.0.1:49152/info.txt",
    };
    for (const char* url : urls) {
        TURLParts parts;
        ASSERT_TRUE(CrackURL(url, parts)) << url;
        EXPECT_EQ(ExtractURLHost(url), parts.HostName) << url;
    }
}
