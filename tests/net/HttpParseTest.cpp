// Addresses and answer heads as the socket HTTP client reads them.

#include <gtest/gtest.h>

#include "HttpResponseHead.h"
#include "HttpUrl.h"

// The cases cover four rules: the scheme is case-insensitive, the port defaults to 80, a fragment
// is dropped, and a missing path becomes "/", even before a query.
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
    // Rejected inputs: an empty string, other schemes, no host, an empty host, ports 0 and 65536
    // (outside 1–65535), a non-digit port, user info, a space in the path, and no scheme at all.
    for (const char* text : {"", "https://example.net/", "ftp://h/", "http://", "http://:80/", "http://h:0/",
                             "http://h:65536/", "http://h:8x/", "http://u@h/", "http://h/a b", "example.net"}) {
        THttpUrl url;
        EXPECT_FALSE(ParseHttpUrl(text, url)) << text;
    }
}

TEST(HttpUrl, ResolvesLocationsAsTheWebDoes)
{
    THttpUrl base;
    // The base has ";p" parameters and a query, so each reference shows which parts of the base it
    // keeps.
    ASSERT_TRUE(ParseHttpUrl("http://a/b/c/d;p?q", base));
    // The reference resolution examples of the web's address rules; fragments are dropped.
    const std::pair<const char*, const char*> cases[] = {
        {"g:h", "g:h"},
        {"g", "http://a/b/c/g"},
        {"./g", "http://a/b/c/g"},
        {"g/", "http://a/b/c/g/"},
        {"/g", "http://a/g"},
        {"//g", "http://g"},
        {"?y", "http://a/b/c/d;p?y"},
        {"g?y", "http://a/b/c/g?y"},
        {"#s", "http://a/b/c/d;p?q"},
        {"g#s", "http://a/b/c/g"},
        {";x", "http://a/b/c/;x"},
        {"", "http://a/b/c/d;p?q"},
        {".", "http://a/b/c/"},
        {"..", "http://a/b/"},
        {"../g", "http://a/b/g"},
        {"../..", "http://a/"},
        {"../../g", "http://a/g"},
        {"../../../g", "http://a/g"},
        {"/./g", "http://a/g"},
        {"/../g", "http://a/g"},
        {"g.", "http://a/b/c/g."},
        {"..g", "http://a/b/c/..g"},
        {"./../g", "http://a/b/g"},
        {"./g/.", "http://a/b/c/g/"},
        {"g/./h", "http://a/b/c/g/h"},
        {"g/../h", "http://a/b/c/h"},
        {"g;x=1/../y", "http://a/b/c/y"},
        {"g?y/./x", "http://a/b/c/g?y/./x"},
        {"//h:8/x/../y?z", "http://h:8/y?z"},
    };
    // Each reference is resolved against the same base. "g:h" stays as it is because it has its
    // own scheme, and "../../../g" cannot climb above the root.
    for (const auto& c : cases)
        EXPECT_EQ(ResolveHttpLocation(base, c.first), c.second) << c.first;

    // This base's query contains "/", which must not count as a path segment. "a/b:c" keeps its
    // colon because a slash comes before it, so it cannot be read as a scheme.
    ASSERT_TRUE(ParseHttpUrl("http://h:81/dir/page?x=/y", base));
    EXPECT_EQ(ResolveHttpLocation(base, "?a=1"), "http://h:81/dir/page?a=1");
    EXPECT_EQ(ResolveHttpLocation(base, "next"), "http://h:81/dir/next");
    EXPECT_EQ(ResolveHttpLocation(base, "a/b:c"), "http://h:81/dir/a/b:c");
}

TEST(HttpResponseHead, FindsTheEndOfTheHead)
{
    // Returns 0 while no blank line has arrived.
    EXPECT_EQ(HttpResponseHeadLength("HTTP/1.0 200 OK\r\nA: b\r\n"), 0u);
    // "HTTP/1.0 200 OK\r\n" is 17 bytes, and the blank "\r\n" brings the length to 19.
    EXPECT_EQ(HttpResponseHeadLength("HTTP/1.0 200 OK\r\n\r\nbody"), 19u);
    // Bare line feeds are accepted too: 15 + 1 + 1 = 17.
    EXPECT_EQ(HttpResponseHeadLength("HTTP/1.0 200 OK\n\nbody"), 17u);
}

TEST(HttpResponseHead, ReadsStatusLocationAndLength)
{
    THttpResponseHead head;
    // Header names are matched without regard to case, and the Location value is trimmed of spaces
    // on both sides.
    ASSERT_TRUE(ParseHttpResponseHead(
        "HTTP/1.1 302 Found\r\nlocation:  /next \r\nCONTENT-LENGTH: 12\r\nX: y\r\n\r\n", head));
    EXPECT_EQ(head.Status, 302);
    EXPECT_EQ(head.Location, "/next");
    EXPECT_EQ(head.ContentLength, 12);

    EXPECT_FALSE(head.LengthUnreadable);
    EXPECT_TRUE(head.PlainBody());
}

TEST(HttpResponseHead, TellsUnreadableLengthsAndEncodedBodies)
{
    struct TCase {
        const char* headers;
        int64_t length;
        bool unreadable;
        bool plain;
    } cases[] = {
        {"", -1, false, true},
        {"Content-Length: 0\r\n", 0, false, true},
        {"Content-Length: 500, 500\r\n", -1, true, true},
        {"Content-Length: -5\r\n", -1, true, true},
        {"Content-Length: 99999999999999999999\r\n", -1, true, true},
        {"Content-Length: 12\r\nContent-Length: 12\r\n", 12, false, true},
        {"Content-Length: 12\r\nContent-Length: 13\r\n", -1, true, true},
        {"Transfer-Encoding: Chunked\r\n", -1, false, false},
        {"Transfer-Encoding: gzip, chunked\r\nContent-Length: 10\r\n", 10, false, false},
        {"Transfer-Encoding: identity\r\nContent-Length: 10\r\n", 10, false, true},
    };
    // A missing length is -1 and still readable. A list, a negative value or an overflowing value
    // is unreadable, as are repeats that differ; identical repeats are accepted. Any
    // Transfer-Encoding but identity, in any case, makes the body not plain, while Content-Length
    // is still read beside it.
    for (const TCase& c : cases) {
        THttpResponseHead head;
        // Each header set is wrapped in a minimal status line and a closing blank line.
        ASSERT_TRUE(ParseHttpResponseHead(std::string("HTTP/1.0 200 OK\r\n") + c.headers + "\r\n", head)) << c.headers;
        EXPECT_EQ(head.ContentLength, c.length) << c.headers;
        EXPECT_EQ(head.LengthUnreadable, c.unreadable) << c.headers;
        EXPECT_EQ(head.PlainBody(), c.plain) << c.headers;
    }
}

TEST(HttpResponseHead, RejectsBadStatusLines)
{
    // Rejected: no status line, a protocol that is not HTTP, a status of two, four or non-digit
    // characters, and a missing status.
    for (const char* text : {"", "\r\n\r\n", "ICY 200 OK\r\n\r\n", "HTTP/1.0 20\r\n\r\n", "HTTP/1.0 2x0 OK\r\n\r\n",
                             "HTTP/1.0 2000 OK\r\n\r\n", "HTTP/1.0\r\n\r\n"}) {
        THttpResponseHead head;
        EXPECT_FALSE(ParseHttpResponseHead(text, head)) << text;
    }
}
