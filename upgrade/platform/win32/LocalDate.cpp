#include "LocalDate.h"

#include <windows.h>

#include "CalendarDate.h"

double CurrentLocalDate()
{
    SYSTEMTIME now = {};
    GetLocalTime(&now);
    double date = 0;
    EncodeCalendarDate(now.wYear, now.wMonth, now.wDay, date);
    return date;
}
