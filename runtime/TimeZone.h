#pragma once
// The local time zone as the platform reports it now.

#include <cstdint>

// Minutes to add to local time to get universal time, daylight saving included when it is in
// effect now (UTC+8 gives -480).
int32_t CurrentTimeZoneBias();
