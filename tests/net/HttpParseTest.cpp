// Addresses and answer heads as the socket HTTP client reads them.

#include <gtest/gtest.h>

#include "HttpResponseHead.h"
#include "HttpUrl.h"

TEST(HttpUrl, ParsesPlainHttpAddresses)
{
    struct TCase {
        const char* url;
        const char* host;
        uint16_t port;
        const char* path;
    } cases[] = {
        {"http://example.net", "example.net", 80, "/"},
        {"HTTP://example.net:8080/a/b?x=1", "example.net", 8080, "/a/b?x=1"},
        {"http://127.0.0.1:1/p#frag", "127.0.0.1", 1, "/p"},
        {"http://h?q=1", "h", 80, "/?q=1"},
    };
    for (const TCase& c : cases) {
        THttpUrl url;
        ASSERT_TRUE(ParseHttpUrl(c.url, url)) << c.url;
        EXPECT_EQ(url.Host, c.host) << c.url;
        EXPECT_EQ(url.Port, c.port) << c.url;
        EXPECT_EQ(url.Path, c.path) << c.url;
    }
}

TEST(HttpUrl, RejectsEverythingElse)
{
    for (const char* text : {"", "https://example.net/", "ftp://h/", "http://", "http://:80/", "http://h:0/",
                             "http://h:65536/", "http://h:8x/", "http://u@h/", "http://h/a b", "example.net"}) {
        THttpUrl url;
        EXPECT_FALSE(ParseHttpUrl(text, url)) << text;
    }
}

TEST(HttpUrl, ResolvesLocations)
{
    THttpUrl base;
    ASSERT_TRUE(ParseHttpUrl("http://h:81/dir/page?x=/y", base));
    EXPECT_EQ(ResolveHttpLocation(base, "http://other/p"), "http://other/p");
    EXPECT_EQ(ResolveHttpLocation(base, "//other/p"), "http://other/p");
    EXPECT_EQ(ResolveHttpLocation(base, "/r?a=1"), "http://h:81/r?a=1");
    EXPECT_EQ(ResolveHttpLocation(base, "next"), "http://h:81/dir/next");
    EXPECT_EQ(ResolveHttpLocation(base, "next:page"), "next:page");
    EXPECT_EQ(ResolveHttpLocation(base, "ftp://h/"), "ftp://h/");
    EXPECT_EQ(ResolveHttpLocation(base, "a/b:c"), "http://h:81/dir/a/b:c");
}

TEST(HttpResponseHead, FindsTheEndOfTheHead)
{
    EXPECT_EQ(HttpResponseHeadLength("HTTP/1.0 200 OK\r\nA: b\r\n"), 0u);
    EXPECT_EQ(HttpResponseHeadLength("HTTP/1.0 200 OK\r\n\r\nbody"), 19u);
    EXPECT_EQ(HttpResponseHeadLength("HTTP/1.0 200 OK\n\nbody"), 17u);
}

TEST(HttpResponseHead, ReadsStatusLocationAndLength)
{
    THttpResponseHead head;
    ASSERT_TRUE(ParseHttpResponseHead(
        "HTTP/1.1 302 Found\r\nlocation:  /next \r\nCONTENT-LENGTH: 12\r\nX: y\r\n\r\n", head));
    EXPECT_EQ(head.Status, 302);
    EXPECT_EQ(head.Location, "/next");
    EXPECT_EQ(head.ContentLength, 12);

    ASSERT_TRUE(ParseHttpResponseHead("HTTP/1.0 404\r\nContent-Length: -5\r\n\r\n", head));
    EXPECT_EQ(head.Status, 404);
    EXPECT_EQ(head.ContentLength, -1);
    ASSERT_TRUE(ParseHttpResponseHead("HTTP/1.0 200 OK\r\nContent-Length: 99999999999999999999\r\n\r\n", head));
    EXPECT_EQ(head.ContentLength, -1);
}

TEST(HttpResponseHead, RejectsBadStatusLines)
{
    for (const char* text : {"", "\r\n\r\n", "ICY 200 OK\r\n\r\n", "HTTP/1.0 20\r\n\r\n", "HTTP/1.0 2x0 OK\r\n\r\n",
                             "HTTP/1.0 2000 OK\r\n\r\n", "HTTP/1.0\r\n\r\n"}) {
        THttpResponseHead head;
        EXPECT_FALSE(ParseHttpResponseHead(text, head)) << text;
    }
}
