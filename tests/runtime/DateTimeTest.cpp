// Calendar dates and times to the program's day count and back.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "DateTime.h"

// Compares all six fields, so EXPECT_EQ can check decoded dates.
bool operator==(const TDateParts& a, const TDateParts& b)
{
    return a.Year == b.Year && a.Month == b.Month && a.Day == b.Day && a.Hour == b.Hour && a.Minute == b.Minute
        && a.Second == b.Second;
}

// Lets gtest print TDateParts in failure messages as year-month-day hour:minute:second.
void PrintTo(const TDateParts& parts, std::ostream* out)
{
    *out << parts.Year << "-" << parts.Month << "-" << parts.Day << " " << parts.Hour << ":" << parts.Minute << ":"
         << parts.Second;
}

namespace {
TEST(DateTime, CountsDaysFromTheEndOf1899BothWays)
{
    const struct {
        TDateParts parts;
        double dateTime;
    } cases[] = {
        {{1899, 12, 30, 0, 0, 0}, 0},
        {{1899, 12, 31, 12, 0, 0}, 1.5},
        {{1900, 3, 1, 0, 0, 0}, 61},
        // Before the start the count runs on evenly: the time of day still adds to the day.
        {{1899, 12, 29, 18, 0, 0}, -0.25},
        {{2000, 2, 29, 6, 0, 0}, 36585.25},
        {{2026, 12, 13, 0, 0, 0}, 46369},
        {{1, 1, 1, 0, 0, 0}, -693593},
        {{9999, 12, 31, 0, 0, 0}, 2958465},
    };
    for (const auto& c : cases) {
        double dateTime = 0;
        ASSERT_TRUE(EncodeDateTime(c.parts, dateTime)) << testing::PrintToString(c.parts);
        EXPECT_DOUBLE_EQ(dateTime, c.dateTime) << testing::PrintToString(c.parts);
        TDateParts decoded;
        ASSERT_TRUE(DecodeDateTime(c.dateTime, decoded)) << c.dateTime;
        EXPECT_EQ(decoded, c.parts) << c.dateTime;
    }
}

// Walks every day from 1 January of year 1 to 31 December 9999. Each decoded date must be exactly
// one calendar step after the one before and must encode back to its count. Seeding with 31
// December of year 0 makes the first day a next-year step.
TEST(DateTime, EveryDayFollowsTheDayBeforeAndEncodesBackToItsCount)
{
    TDateParts last{0, 12, 31, 0, 0, 0};
    for (int32_t days = -693593; days <= 2958465; ++days) {
        TDateParts parts;
        ASSERT_TRUE(DecodeDateTime(days, parts)) << days;
        const bool nextDay = parts.Year == last.Year && parts.Month == last.Month && parts.Day == last.Day + 1;
        const bool nextMonth = parts.Year == last.Year && parts.Month == last.Month + 1 && parts.Day == 1;
        const bool nextYear = parts.Year == last.Year + 1 && parts.Month == 1 && parts.Day == 1 && last.Month == 12
            && last.Day == 31;
        ASSERT_TRUE(nextDay || nextMonth || nextYear) << days;
        double encoded = 0;
        ASSERT_TRUE(EncodeDateTime(parts, encoded));
        // Exact equality rather than DOUBLE_EQ, because whole day counts must encode with no
        // rounding error.
        ASSERT_EQ(encoded, static_cast<double>(days));
        last = parts;
    }
}

// Encoding fails without touching the output for these dates and times. 1900 and 2001 have no 29
// February, years must run from 1 to 9999, and hours, minutes and seconds must be non-negative and
// stay below 24, 60 and 60.
TEST(DateTime, RefusesWhatDoesNotExist)
{
    const TDateParts impossible[] = {
        {1900, 2, 29, 0, 0, 0}, {2001, 2, 29, 0, 0, 0}, {2000, 13, 1, 0, 0, 0}, {2000, 4, 31, 0, 0, 0},
        {0, 1, 1, 0, 0, 0},     {10000, 1, 1, 0, 0, 0}, {2000, 1, 0, 0, 0, 0},  {2000, 1, 1, 24, 0, 0},
        {2000, 1, 1, 0, 60, 0}, {2000, 1, 1, 0, 0, 60}, {2000, 1, 1, -1, 0, 0},
    };
    for (const TDateParts& parts : impossible) {
        double dateTime = 7;
        EXPECT_FALSE(EncodeDateTime(parts, dateTime)) << testing::PrintToString(parts);
        EXPECT_EQ(dateTime, 7);
    }
    // Counts one day outside the supported span, huge values, NaN and infinity are all refused,
    // and the parts are left as they were.
    for (const double dateTime : {-693594.0, 2958466.0, 1e300, -1e300, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        TDateParts parts;
        parts.Year = 7;
        EXPECT_FALSE(DecodeDateTime(dateTime, parts)) << dateTime;
        EXPECT_EQ(parts.Year, 7);
    }
}

TEST(DateTime, RoundsToTheNearestSecond)
{
    TDateParts parts;
    // A second short of midnight, less half a millisecond, is that second; a hair later, midnight.
    ASSERT_TRUE(DecodeDateTime(1 - 1.0005 / 86400, parts));
    EXPECT_EQ(parts, (TDateParts{1899, 12, 30, 23, 59, 59}));
    ASSERT_TRUE(DecodeDateTime(1 - 0.0001 / 86400, parts));
    EXPECT_EQ(parts, (TDateParts{1899, 12, 31, 0, 0, 0}));
    // Near the epoch the fraction carries more precision than an offset from year one keeps.
    ASSERT_TRUE(DecodeDateTime(337.4999999 / 86400, parts));
    // 337.4999999 seconds rounds down to 337, which is 5 * 60 + 37, giving 00:05:37.
    EXPECT_EQ(parts, (TDateParts{1899, 12, 30, 0, 5, 37}));
}
} // namespace
