// Timers fire through the message loop, stop when disabled and end with their owner.

#include <gtest/gtest.h>

#include "Timer.h"
#include "UiTestSupport.h"

namespace {
// Counts message-only windows of the timer's window class, so a test can see one appear with each
// timer and go with it.
int TimerWindowCount()
{
    int count = 0;
    HWND window = nullptr;
    while ((window = FindWindowExA(HWND_MESSAGE, window, "TVokaroMessageWindow", nullptr)) != nullptr)
        ++count;
    return count;
}

TEST(TimerTest, FiresEveryIntervalUntilDisabled)
{
    // With no owner the timer lives on the stack; only the interval and handler are set, so it
    // must already be enabled when it is created.
    TTimer timer(nullptr);
    timer.SetInterval(500);
    int ticks = 0;
    TComponent* sender = nullptr;
    timer.OnTimer = [&](TComponent* Sender) {
        ++ticks;
        sender = Sender;
    };
    ASSERT_TRUE(PumpUntil([&] { return ticks >= 2; }));
    EXPECT_EQ(sender, &timer);

    timer.SetEnabled(false);
    const int stopped = ticks;
    // 1500 ms spans three 500 ms intervals, so any tick while the timer is disabled would show.
    PumpFor(1500);
    EXPECT_EQ(ticks, stopped);

    timer.SetEnabled(true);
    EXPECT_TRUE(PumpUntil([&] { return ticks > stopped; }));
}

TEST(TimerTest, FreeingTheOwnerKillsTheTimer)
{
    const int before = TimerWindowCount();
    auto* owner = new TComponent(nullptr);
    auto* timer = new TTimer(owner);
    EXPECT_EQ(TimerWindowCount(), before + 1);
    int ticks = 0;
    timer->SetInterval(20);
    timer->OnTimer = [&](TComponent*) { ++ticks; };
    ASSERT_TRUE(PumpUntil([&] { return ticks > 0; }));
    // Deleting the owner must free the timer with it: its message window is removed and no tick
    // follows.
    delete owner;
    EXPECT_EQ(TimerWindowCount(), before);
    const int last = ticks;
    PumpFor(200);
    EXPECT_EQ(ticks, last);
}

TEST(TimerTest, AHandlerMayFreeItsTimer)
{
    auto* timer = new TTimer(nullptr);
    timer->SetInterval(20);
    bool freed = false;
    timer->OnTimer = [&](TComponent* Sender) {
        // Nothing of the handler may be used once its timer is gone.
        freed = true;
        delete Sender;
    };
    ASSERT_TRUE(PumpUntil([&] { return freed; }));
    // Pumping on checks that no further tick reaches the deleted timer after its handler freed it.
    PumpFor(100);
}
} // namespace
