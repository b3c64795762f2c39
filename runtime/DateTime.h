#pragma once
// Date-times as the program counts them: days since 1899-12-30, with the time of day as the
// fraction, in the proleptic Gregorian calendar of the years 1 to 9999. The count runs evenly
// through the start: 1899-12-29 18:00 is -0.25.

#include <cstdint>

struct TDateParts {
    int32_t Year = 1899;
    int32_t Month = 12;
    int32_t Day = 30;
    int32_t Hour = 0;
    int32_t Minute = 0;
    int32_t Second = 0;
};

bool IsLeapYear(int32_t year);
// False, with dateTime untouched, for a date or time that does not exist.
bool EncodeDateTime(const TDateParts& parts, double& dateTime);
// The calendar parts of dateTime to the nearest second; false, with parts untouched, for a
// value that is not finite or lies outside the years 1 to 9999.
bool DecodeDateTime(double dateTime, TDateParts& parts);
