/*
 * Checks HeaderDateToDateTime, which reads an HTTP date header into a day number counted from
 * 1899-12-30, with the time as a fraction of a day. The second argument is a bias in minutes, and
 * the result is universal time minus that bias, so -480 moves a date eight hours later.
 * ExpectDates runs a table of texts against one bias. It compares within a hundredth of a second
 * because fractions of a day are not exact in a double. The last test sets TZ to check the
 * one-argument form against CurrentTimeZoneBias.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "InternetUtils.h"
#include "TimeZone.h"

namespace {

// 1994-11-06 is day 34644 after 1899-12-30.
constexpr double Nov6_1994 = 34644;
constexpr double Hour = 1.0 / 24;
constexpr double Second = 1.0 / 86400;
constexpr double Nov6_1994_084937 = Nov6_1994 + (8 * 3600 + 49 * 60 + 37) * Second;
constexpr double Precision = 0.01 * Second;

struct TDateCase {
    const char* text;
    double expected;
};

void ExpectDates(const TDateCase* begin, const TDateCase* end, int32_t bias)
{
    // Streams the text into any failure message, so a failing row names itself.
    for (const TDateCase* c = begin; c != end; ++c)
        EXPECT_NEAR(HeaderDateToDateTime(c->text, bias), c->expected, Precision) << '"' << c->text << '"';
}

} // namespace

TEST(HeaderDate, ReadsTheThreeHeaderForms)
{
    // Day 36585 is 29 February 2000, a leap day, and the .5 is noon. A date without a time reads
    // as midnight.
    const TDateCase cases[] = {
        {"Sun, 06 Nov 1994 08:49:37 GMT", Nov6_1994_084937},
        {"Sunday, 06-Nov-94 08:49:37 GMT", Nov6_1994_084937},
        {"Sun Nov  6 08:49:37 1994", Nov6_1994_084937},
        {"  sun, 06 nov 1994 08:49:37 gmt \r\n", Nov6_1994_084937},
        {"06 Nov 1994 08:49:37 GMT", Nov6_1994_084937},
        {"Tue, 29 Feb 2000 12:00:00 GMT", 36585.5},
        {"Sun, 06 Nov 1994", Nov6_1994},
    };
    ExpectDates(std::begin(cases), std::end(cases), 0);
}

TEST(HeaderDate, SubtractsTheZoneOffsetToReachUniversalTime)
{
    const TDateCase cases[] = {
        {"Sun, 06 Nov 1994 08:49:37 +0800", Nov6_1994_084937 - 8 * Hour},
        {"Sun, 06 Nov 1994 08:49:37 -0130", Nov6_1994_084937 + 1.5 * Hour},
        {"Sun, 06 Nov 1994 08:49:37 +0800 (CST)", Nov6_1994_084937 - 8 * Hour},
        // Zone names, short remainders and impossible offsets count as 0.
        {"Sun, 06 Nov 1994 08:49:37 +08", Nov6_1994_084937},
        {"Sun, 06 Nov 1994 08:49:37 +2400", Nov6_1994_084937},
        {"Sun, 06 Nov 1994 08:49:37 +0860", Nov6_1994_084937},
        {"Sun, 06 Nov 1994 08:49:37 +08:00", Nov6_1994_084937},
        {"Sun, 06 Nov 1994 08:49:37 China", Nov6_1994_084937},
    };
    ExpectDates(std::begin(cases), std::end(cases), 0);
}

TEST(HeaderDate, ConvertsUniversalTimeToLocalTimeWithTheBias)
{
    // Local time is universal time minus the bias, so -480 adds eight hours and 300 takes off
    // five.
    EXPECT_NEAR(HeaderDateToDateTime("Sun, 06 Nov 1994 08:49:37 GMT", -480), Nov6_1994_084937 + 8 * Hour, Precision);
    EXPECT_NEAR(HeaderDateToDateTime("Sun, 06 Nov 1994 08:49:37 GMT", 300), Nov6_1994_084937 - 5 * Hour, Precision);
}

TEST(HeaderDate, TwoDigitYearsPivotAt80)
{
    const TDateCase cases[] = {
        {"Mon, 02-Jan-79 00:00:00 GMT", 65382},
        {"Wed, 02-Jan-80 00:00:00 GMT", 29222},
        {"Sat, 01-Jan-00 00:00:00 GMT", 36526},
    };
    ExpectDates(std::begin(cases), std::end(cases), 0);
}

TEST(HeaderDate, Year1900ReadsAsAMissingYearAndLosesTheTime)
{
    // 311 is 6 November 1900 at midnight, so the date parts survive and the 08:49:37 is dropped.
    EXPECT_DOUBLE_EQ(HeaderDateToDateTime("Tue, 06 Nov 1900 08:49:37 GMT", 0), 311);
}

TEST(HeaderDate, AMissingDayNumberReadsAsTheFirst)
{
    // The result is five days before 6 November, so the unreadable day becomes the 1st while
    // month, year and time are kept.
    EXPECT_NEAR(HeaderDateToDateTime("Sun, xx Nov 1994 08:49:37 GMT", 0), Nov6_1994_084937 - 5, Precision);
}

TEST(HeaderDate, BadDatesGiveZeroCorrectedByOffsetAndBias)
{
    const TDateCase cases[] = {
        {"Sun, 06 Foo 1994 08:49:37 GMT", 8 * Hour},
        {"Thu, 29 Feb 2001 08:49:37 GMT", 8 * Hour},
        {"Sun, 06 Nov 1994 24:00:00 GMT", 8 * Hour},
        {"Sun, 06 Nov 1994 08:60:00 GMT", 8 * Hour},
        {"Sun, 06 Nov 10000 08:49:37 GMT", 8 * Hour},
        // The error leaves the offset behind the date still to be read.
        {"06 Foo 1994 +0100", 7 * Hour},
        {"garbage", 8 * Hour},
    };
    ExpectDates(std::begin(cases), std::end(cases), -480);
}

TEST(HeaderDate, AnEmptyTextIsExactlyZero)
{
    // Unlike a bad date, empty or whitespace-only text gets no bias correction, so the result is
    // exactly 0 rather than eight hours.
    EXPECT_EQ(HeaderDateToDateTime("", -480), 0);
    EXPECT_EQ(HeaderDateToDateTime(" \t\r\n", -480), 0);
}

#ifndef _WIN32
TEST(HeaderDate, TheLocalConversionUsesTheCurrentZone)
{
    const char* const saved = getenv("TZ");
    const std::string previous = saved ? saved : "";
    // In the POSIX form, CST-8 is eight hours east of universal time, so the bias is -480 minutes.
    // tzset makes the C library read the new value.
    setenv("TZ", "CST-8", 1);
    tzset();
    EXPECT_EQ(CurrentTimeZoneBias(), -480);
    EXPECT_NEAR(HeaderDateToDateTime("Sun, 06 Nov 1994 08:49:37 GMT"), Nov6_1994_084937 + 8 * Hour, Precision);
    // Puts TZ back, or removes it when it was unset, and calls tzset again so later tests see the
    // original zone.
    if (saved)
        setenv("TZ", previous.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}
#endif
