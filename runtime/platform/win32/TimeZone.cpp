/*
 * Adds the daylight or standard part to the base bias, whichever is in effect now.
 */
#include "TimeZone.h"

#include <windows.h>

int32_t CurrentTimeZoneBias()
{
    TIME_ZONE_INFORMATION zone = {};
    if (GetTimeZoneInformation(&zone) == TIME_ZONE_ID_DAYLIGHT)
        return zone.Bias + zone.DaylightBias;
    return zone.Bias + zone.StandardBias;
}
