/*
 * Converts calendar parts to the day count and back, going both ways through a count of days since
 * 1 March of year 0, where each year ends with its leap day. EncodeDateTime rejects any part out
 * of range before it computes anything. DecodeDateTime rounds to the second before it splits the
 * whole days into year, month and day.
 */
#include "DateTime.h"

#include <cmath>

namespace {
// Days from 1 March of year 0 to 1899-12-30; the calendar arithmetic counts from that March so
// that the leap day ends a year.
constexpr int64_t DaysTo18991230 = 693899;
constexpr int64_t SecondsPerDay = 86400;
constexpr int64_t DaysPer400Years = 146097;
// 0001-01-01 and 9999-12-31 as days since 1899-12-30.
constexpr int64_t FirstDay = -693593;
constexpr int64_t LastDay = 2958465;

int32_t DaysInMonth(int32_t year, int32_t month)
{
    static const int32_t monthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Month must be 1 to 12; EncodeDateTime checks the month before it calls, so the table is
    // never read out of range.
    return monthDays[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
}
} // namespace

bool IsLeapYear(int32_t year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

bool EncodeDateTime(const TDateParts& parts, double& dateTime)
{
    if (parts.Year < 1 || parts.Year > 9999 || parts.Month < 1 || parts.Month > 12 || parts.Day < 1
        || parts.Day > DaysInMonth(parts.Year, parts.Month) || parts.Hour < 0 || parts.Hour > 23 || parts.Minute < 0
        || parts.Minute > 59 || parts.Second < 0 || parts.Second > 59)
        return false;
    // January and February count as months 10 and 11 of the year before. For 2000-03-01, y is 2000
    // and m is 0, so days is 730485 minus 693899, which is 36586.
    const int64_t y = parts.Month <= 2 ? parts.Year - 1 : parts.Year;
    const int64_t m = parts.Month <= 2 ? parts.Month + 9 : parts.Month - 3;
    const int64_t days = 365 * y + y / 4 - y / 100 + y / 400 + (153 * m + 2) / 5 + parts.Day - 1 - DaysTo18991230;
    const int64_t seconds = parts.Hour * 3600 + parts.Minute * 60 + parts.Second;
    dateTime = static_cast<double>(days) + static_cast<double>(seconds) / SecondsPerDay;
    return true;
}

bool DecodeDateTime(double dateTime, TDateParts& parts)
{
    // A rough check, with a day to spare at each end, that keeps the floating-point value within
    // integer range; the exact limits are tested after rounding.
    if (!std::isfinite(dateTime) || dateTime < FirstDay - 1 || dateTime > LastDay + 1)
        return false;
    // The time of day comes from the fraction alone: rounding against a far-off origin would
    // lose the sub-second precision of values near zero.
    const double wholeDays = std::floor(dateTime);
    int64_t days = static_cast<int64_t>(wholeDays);
    int64_t seconds = std::llround((dateTime - wholeDays) * SecondsPerDay);
    // A fraction that rounds up to a whole day, such as 0.999999, becomes midnight of the next
    // day.
    if (seconds == SecondsPerDay) {
        ++days;
        seconds = 0;
    }
    if (days < FirstDay || days > LastDay)
        return false;
    // The check above keeps z at 306 or more, so these divisions truncate just as floor would. For
    // example, 36586 gives a z of 730485, exactly five eras, and day 0 of that era decodes to
    // 2000-03-01.
    const int64_t z = days + DaysTo18991230;
    const int64_t era = z / DaysPer400Years;
    const int64_t dayOfEra = z - era * DaysPer400Years;
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
    const int64_t month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    parts.Year = static_cast<int32_t>(era * 400 + yearOfEra + (month <= 2 ? 1 : 0));
    parts.Month = static_cast<int32_t>(month);
    parts.Day = static_cast<int32_t>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    parts.Hour = static_cast<int32_t>(seconds / 3600);
    parts.Minute = static_cast<int32_t>(seconds / 60 % 60);
    parts.Second = static_cast<int32_t>(seconds % 60);
    return true;
}
