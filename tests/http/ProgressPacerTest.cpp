/*
 * Checks TProgressPacer, which decides from bytes read, announced size and a tick count whether a
 * report is due. A report is due on the first chunk, when the whole percentage moves, or once
 * Interval has passed. Unreported tells whether a byte count differs from the last one reported.
 */
#include <gtest/gtest.h>

#include "ProgressPacer.h"

namespace {

TEST(ProgressPacer, ReportsMovedPercentagesAndAfterTheInterval)
{
    constexpr uint32_t interval = TProgressPacer::Interval;
    TProgressPacer pacer;
    const uint32_t size = 1000;
    EXPECT_TRUE(pacer.Due(100, size, 5000)) << "the first chunk";
    EXPECT_FALSE(pacer.Due(104, size, 5001)) << "still 10 %";
    EXPECT_TRUE(pacer.Due(200, size, 5002)) << "20 %";
    EXPECT_FALSE(pacer.Due(204, size, 5002 + interval - 1)) << "still 20 %, too early";
    EXPECT_TRUE(pacer.Due(208, size, 5002 + interval)) << "time is up";
    EXPECT_TRUE(pacer.Unreported(209));
    EXPECT_FALSE(pacer.Unreported(208));

    // Without an announced length only time counts, also across the wrap of the tick count.
    TProgressPacer unknown;
    EXPECT_TRUE(unknown.Due(100, 0, 0xFFFFFFF0));
    // Tick differences are taken in unsigned 32-bit arithmetic, so the wrap past 0xFFFFFFFF still
    // measures the interval.
    EXPECT_FALSE(unknown.Due(200, 0, 0xFFFFFFF0 + interval - 1));
    EXPECT_TRUE(unknown.Due(300, 0, 0xFFFFFFF0 + interval));
    EXPECT_FALSE(unknown.Due(400, 0, 0xFFFFFFF1 + interval));
    EXPECT_TRUE(unknown.Unreported(400));

    EXPECT_FALSE(TProgressPacer().Unreported(0)) << "an empty body has nothing to report";
}

} // namespace
