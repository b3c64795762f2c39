#pragma once
// A property that must hold for every input: a violation ends the run as a crash the fuzzer keeps.

#include <cstdlib>

inline void Require(bool condition)
{
    if (!condition)
        std::abort();
}
