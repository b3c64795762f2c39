/*
 * Reads today's local calendar date from the system's local clock and encodes it as a date number,
 * with the time of day left out.
 */
#include "LocalDate.h"

#include <windows.h>

#include "DateTime.h"

double CurrentLocalDate()
{
    SYSTEMTIME now = {};
    GetLocalTime(&now);
    TDateParts today;
    today.Year = now.wYear;
    today.Month = now.wMonth;
    today.Day = now.wDay;
    double date = 0;
    EncodeDateTime(today, date);
    return date;
}
