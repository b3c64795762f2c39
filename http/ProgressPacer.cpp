#include "ProgressPacer.h"

#include "InternetUtils.h"

bool TProgressPacer::Due(uint64_t bytesRead, uint64_t fileSize, uint32_t tick)
{
    const uint8_t percent = CalcPercent(bytesRead, fileSize);
    // Unsigned, so that the tick count may wrap.
    if (FReported && percent == FPercent && tick - FTick < Interval)
        return false;
    FReported = true;
    FPercent = percent;
    FTick = tick;
    FBytesRead = bytesRead;
    return true;
}
