#pragma once
// Which chunks of a body the transfer reports to its progress handler. A report is handed to
// the user-interface thread and waited for, which costs more than reading a small chunk; so a
// chunk is reported when the percentage done has moved or when some time has passed since the
// last report, and the state after the last chunk is always reported.

#include <cstdint>

class TProgressPacer {
public:
    // Milliseconds after which a chunk is reported whatever its percentage.
    static constexpr uint32_t Interval = 20;

    // After a chunk, with the tick count in milliseconds: whether to report it.
    bool Due(uint64_t bytesRead, uint64_t fileSize, uint32_t tick);
    // After the body: whether the state after its last chunk has not been reported.
    bool Unreported(uint64_t bytesRead) const { return bytesRead != FBytesRead; }

private:
    bool FReported = false;
    uint8_t FPercent = 0;
    uint32_t FTick = 0;
    uint64_t FBytesRead = 0;
};
