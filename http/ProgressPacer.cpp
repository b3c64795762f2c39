#include "ProgressPacer.h"

#include "InternetUtils.h"

bool TProgressPacer::Due(uint32_t bytesRead, uint32_t fileSize, uint32_t tick)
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
