/*
 * Derives the bias from the local time's offset east of UTC.
 */
#include "TimeZone.h"

#include <ctime>

int32_t CurrentTimeZoneBias()
{
    const time_t now = time(nullptr);
    tm local = {};
    if (localtime_r(&now, &local) == nullptr)
        return 0;
    // tm_gmtoff is seconds east: 28800 at UTC+8 gives -480.
    return static_cast<int32_t>(-local.tm_gmtoff / 60);
}
