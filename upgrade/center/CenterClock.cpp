#include "CenterClock.h"

#include <windows.h>

#include <cstdlib>

TCenterClock TCenterClock::System()
{
    return TCenterClock{[] { return static_cast<uint32_t>(GetTickCount()); },
                        [](uint32_t bound) {
                            // The generator gives 15 bits a draw; two draws cover every bound used.
                            const uint32_t draw = (static_cast<uint32_t>(std::rand()) << 15) ^ static_cast<uint32_t>(std::rand());
                            return bound == 0 ? 0 : draw % bound;
                        }};
}
