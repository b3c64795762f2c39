#pragma once
// Calendar dates as day counts: days since 1899-12-30, in the proleptic Gregorian calendar.

#include <cstdint>

// False, with date untouched, for a day, month or year (1 to 9999) that names no date.
bool EncodeCalendarDate(int32_t year, int32_t month, int32_t day, double& date);
// False for a day count outside the years 1 to 9999.
bool DecodeCalendarDate(int64_t days, int32_t& year, int32_t& month, int32_t& day);
