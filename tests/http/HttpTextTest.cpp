/*
 * Checks the pure text helpers for HTTP: strict integer parsing of header values, picking the
 * realm out of an authentication header, building a Range header line, and naming status codes.
 */
#include <gtest/gtest.h>

#include "HttpText.h"

namespace {

TEST(HttpText, HeaderIntegerReadsDecimalOrZero)
{
    // Anything but an optional sign followed by digits gives 0, leading spaces included. So does a
    // value past the int32_t range in either direction.
    const struct {
        const char* text;
        int32_t value;
    } cases[] = {{"1234", 1234}, {"0", 0}, {"-7", -7}, {"+8", 8}, {"", 0}, {"-", 0}, {"12a", 0},
                 {" 12", 0}, {"2147483647", 2147483647}, {"2147483648", 0},
                 {"-2147483648", INT32_MIN}, {"99999999999999999999", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(HeaderInteger(c.text), c.value) << c.text;
}

TEST(HttpText, HeaderSizeReadsSixtyFourBitCountsOrZero)
{
    // Unlike HeaderInteger, no sign is accepted. The largest value read is that of int64_t, and
    // one more reads as 0.
    const struct {
        const char* text;
        uint64_t value;
    } cases[] = {{"1000", 1000}, {"0", 0}, {"2147483648", UINT64_C(2147483648)},
                 {"3000000000", UINT64_C(3000000000)}, {"4294967296", UINT64_C(4294967296)},
                 {"9223372036854775807", UINT64_C(9223372036854775807)}, {"9223372036854775808", 0},
                 {"99999999999999999999", 0}, {"-1", 0}, {"+1", 0}, {"", 0}, {" 1", 0}, {"1x", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(HeaderSize(c.text), c.value) << c.text;
}

TEST(HttpText, RealmIsTheQuotedWordAfterTheFirstEqualsQuote)
{
    EXPECT_EQ(AuthenticationRealm("Basic realm=\"Members\""), "Members");
    // The realm runs from the first =" to the last quote, so later parameters are swallowed.
    // Without =" the whole text comes back unchanged.
    EXPECT_EQ(AuthenticationRealm("Digest realm=\"a b\", nonce=\"x\""), "a b\", nonce=\"x");
    EXPECT_EQ(AuthenticationRealm("Basic realm=\""), "");
    EXPECT_EQ(AuthenticationRealm("Basic realm=plain"), "Basic realm=plain");
    EXPECT_EQ(AuthenticationRealm(""), "");
}

TEST(HttpText, RangeLine)
{
    // Both zero gives no line. An end of 0 leaves the range open, and a non-zero end is the last
    // byte included, so 0-99 covers 100 bytes.
    EXPECT_EQ(RangeHeaderLine(0, 0), "");
    EXPECT_EQ(RangeHeaderLine(100, 0), "RANGE: bytes=100-\r\n");
    EXPECT_EQ(RangeHeaderLine(0, 99), "RANGE: bytes=0-99\r\n");
    EXPECT_EQ(RangeHeaderLine(5, 9), "RANGE: bytes=5-9\r\n");
}

TEST(HttpText, StatusTexts)
{
    EXPECT_STREQ(StatusChangeText(10), "Resolving name");
    EXPECT_STREQ(StatusChangeText(30), "Sending Request");
    EXPECT_STREQ(StatusChangeText(42), "CTL Response received");
    EXPECT_STREQ(StatusChangeText(110), "Redirect");
    EXPECT_STREQ(StatusChangeText(200), "State change");
    // A code without a text, such as 12, falls to Unknown status.
    EXPECT_STREQ(StatusChangeText(12), "Unknown status");
}

} // namespace
