/*
 * Converts between a year, month and day and a count of days since 1899-12-30, using 400-year
 * Gregorian eras whose years start on 1 March. Both directions check their range before any
 * arithmetic. The smallest accepted day count, -693593, still shifts to a non-negative 306, so
 * eras and days within an era stay non-negative and plain integer division works.
 */
#include "CalendarDate.h"

namespace {

// The day counts are taken in eras of 400 years, which repeat exactly, starting each year on
// 1 March so that the leap day falls at the end of a year.
constexpr int64_t DaysPerEra = 146097;
// 0000-03-01 is this many days before 1899-12-30.
constexpr int64_t EpochShift = 693899;
constexpr int64_t FirstDay = -693593;  // 0001-01-01
constexpr int64_t LastDay = 2958465;   // 9999-12-31

bool IsLeapYear(int32_t year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int32_t DaysInMonth(int32_t year, int32_t month)
{
    static const int32_t days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return days[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
}

} // namespace

bool EncodeCalendarDate(int32_t year, int32_t month, int32_t day, double& date)
{
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return false;
    const int64_t marchYear = month <= 2 ? year - 1 : year;
    const int64_t era = marchYear / 400;
    const int64_t yearOfEra = marchYear - era * 400;
    // Months are counted from March, and (153 * m + 2) / 5 gives the days before month m: April (m
    // = 1) gives 31, January (m = 10) gives 306.
    const int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // Traced for 1899-12-30: era 4, year of era 299, day of year 304, day of era 109511. 4 *
    // 146097 + 109511 = 693899, and subtracting EpochShift gives 0.
    date = static_cast<double>(era * DaysPerEra + dayOfEra - EpochShift);
    return true;
}

bool DecodeCalendarDate(int64_t days, int32_t& year, int32_t& month, int32_t& day)
{
    if (days < FirstDay || days > LastDay)
        return false;
    const int64_t shifted = days + EpochShift;
    const int64_t era = shifted / DaysPerEra;
    const int64_t dayOfEra = shifted - era * DaysPerEra;
    // Takes the leap days out before dividing by 365. The last term covers day 146096, the era's
    // final leap day, which would otherwise come out as year 400.
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
    day = static_cast<int32_t>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
    month = static_cast<int32_t>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
    // January and February belong to the March year before, so 1 is added back for them.
    year = static_cast<int32_t>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
    return true;
}
