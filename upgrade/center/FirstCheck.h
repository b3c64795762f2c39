#pragma once
// When the first upgrade check comes after the start: Base plus a random part below Spread,
// in milliseconds.

#include <cstdint>

struct TFirstCheckDelay {
    uint32_t Base;
    uint32_t Spread;
};

// Defined in FirstCheck.cpp from the build's VOKARO_FIRST_CHECK_MS.
extern const TFirstCheckDelay FirstCheckDelay;
