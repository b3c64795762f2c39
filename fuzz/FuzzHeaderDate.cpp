// HTTP date headers as a server may send them.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "InternetUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const double universal = HeaderDateToDateTime(text, 0);
    // Years 1 to 9999, a day's offset either way, or 0 corrected by at most a day's offset.
    Require(std::isfinite(universal));
    Require(universal >= -693594 - 1 && universal <= 2958466 + 1);
    // The bias only shifts the result, except for a text of blanks, which is exactly 0.
    const bool blank = std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; });
    const double shift = blank ? 0 : 480.0 / 1440;
    Require(std::fabs(HeaderDateToDateTime(text, -480) - universal - shift) < 1e-6);
    return 0;
}
