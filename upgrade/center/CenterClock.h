#pragma once
// The clock and the dice of the upgrade center's schedule.

#include <cstdint>
#include <functional>

struct TCenterClock {
    // Milliseconds since the system started, wrapping after 49.7 days.
    std::function<uint32_t()> TickCount;
    // A pseudo-random whole number from 0 to below the bound.
    std::function<uint32_t(uint32_t bound)> Random;

    // The system's tick count and the program's generator, seeded at its start.
    static TCenterClock System();
};
