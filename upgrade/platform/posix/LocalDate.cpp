#include "LocalDate.h"

#include <ctime>

#include "CalendarDate.h"

double CurrentLocalDate()
{
    const time_t now = time(nullptr);
    tm local = {};
    double date = 0;
    if (localtime_r(&now, &local) != nullptr)
        EncodeCalendarDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, date);
    return date;
}
