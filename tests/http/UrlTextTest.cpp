#include <gtest/gtest.h>

#include "InternetUtils.h"

TEST(UrlText, ExtractURLFileNameTakesTheLastSegment)
{
    const struct {
        const char* url;
        const char* name;
    } cases[] = {
        {"http://host/dir/setup.exe", "setup.exe"},
        {"http://host/dir/", ""},
        {"http://host", "host"},
        {"setup.exe", "setup.exe"},
        {"C:\\dir\\notes.txt", "notes.txt"},
        {"http://host/a/b\\c.zip", "c.zip"},
        // "\xDF\x5C" is one character of code page 936, not a delimiter.
        {"http://host/a/\xDF\x5C.exe", "\xDF\x5C.exe"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExtractURLFileName(c.url), c.name) << c.url;
}

TEST(UrlText, OnlyWebAddressesAreBrowsable)
{
    const struct {
        const char* url;
        const char* browsable;
    } cases[] = {
        {"www.example.com/download", "http://www.example.com/download"},
        {"http://www.example.com/", "http://www.example.com/"},
        {"HTTPS://www.example.com/", "HTTPS://www.example.com/"},
        {"file:///C:/Windows/system32/calc.exe", ""},
        {"ftp://files.example.com/", ""},
        {"javascript:alert('://')", ""},
        {"http://www.example.com/a b", "http://www.example.com/a b"},
        {"http://www.example.com/\" --switch", ""},
        {"http://www.example.com/\n--switch", ""},
        {"http://www.example.com/\t", ""},
        {"http://www.example.com/\x7F", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BrowsableURL(c.url), c.browsable) << c.url;
}

TEST(UrlText, BrowserArgumentIsOneQuotedArgument)
{
    EXPECT_EQ(BrowserArgument("http://h/a b -x"), "\"http://h/a b -x\"");
    EXPECT_EQ(BrowserArgument("http://h/dir\\"), "\"http://h/dir\\\\\"");
    EXPECT_EQ(BrowserArgument("http://h/a\\b"), "\"http://h/a\\b\"");
    // The last byte of a double-byte character is no backslash.
    EXPECT_EQ(BrowserArgument("http://h/\xDF\x5C"), "\"http://h/\xDF\x5C\"");
    EXPECT_EQ(BrowserArgument("http://h/\xDF\x5C\\"), "\"http://h/\xDF\x5C\\\\\"");
}

TEST(UrlText, CalcPercentRoundsHalfToEvenInEightBits)
{
    const struct {
        uint64_t part;
        uint64_t total;
        uint8_t percent;
    } cases[] = {
        {1, 3, 33},   {2, 3, 67},   {0, 0, 0},     {5, 0, 0},     {3, 3, 100},
        {1, 8, 12},   {3, 8, 38},   {1, 200, 0},   {3, 200, 2},   {UINT32_MAX, UINT32_MAX, 100},
        {300, 100, 44}, {UINT32_MAX, 1, static_cast<uint8_t>(UINT64_C(429496729500) & 0xFF)},
        // Past 4 GB the share is still right, and one beyond 64 bits is an arithmetic fault.
        {UINT64_C(1500000000), UINT64_C(3000000000), 50}, {UINT64_C(5) << 32, UINT64_C(20) << 32, 25},
        {UINT64_MAX, 1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CalcPercent(c.part, c.total), c.percent) << c.part << '/' << c.total;
}
