/*
 * Reads today's local calendar date from the C library's broken-down local time and encodes it as
 * a date number, giving 0 when the conversion fails.
 */
#include "LocalDate.h"

#include <ctime>

#include "DateTime.h"

double CurrentLocalDate()
{
    const time_t now = time(nullptr);
    tm local = {};
    double date = 0;
    if (localtime_r(&now, &local) != nullptr) {
        TDateParts today;
        today.Year = local.tm_year + 1900;
        today.Month = local.tm_mon + 1;
        today.Day = local.tm_mday;
        EncodeDateTime(today, date);
    }
    return date;
}
