// Date-times from outside (header dates, file times) through the calendar arithmetic: any
// value decodes to parts that encode back to it, and any parts that encode decode back.

#include <cmath>
#include <cstdint>
#include <cstring>

#include "DateTime.h"
#include "FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size >= sizeof(double)) {
        double value;
        std::memcpy(&value, data, sizeof(value));
        TDateParts parts;
        if (DecodeDateTime(value, parts)) {
            double back = 0;
            Require(EncodeDateTime(parts, back));
            Require(std::fabs(back - value) <= 0.5 / 86400 + 1e-9 * std::fabs(value));
        }
    }
    if (size >= 6 * sizeof(int32_t)) {
        int32_t fields[6];
        std::memcpy(fields, data, sizeof(fields));
        const TDateParts parts{fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]};
        double value = 0;
        if (EncodeDateTime(parts, value)) {
            TDateParts back;
            Require(DecodeDateTime(value, back));
            Require(back.Year == parts.Year && back.Month == parts.Month && back.Day == parts.Day
                    && back.Hour == parts.Hour && back.Minute == parts.Minute && back.Second == parts.Second);
        }
    }
    return 0;
}
