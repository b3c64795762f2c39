/*
 * Lets the user-interface thread cut a worker off. The lock orders the abandoned flag against the
 * start of calls and steps, and the step count tells Abandon what it must still wait for.
 */
#include "TransferGuard.h"

#include <windows.h>

namespace {

// Counts a step from a successful start to its end, also when it raises.
class TStepCount {
public:
    explicit TStepCount(std::atomic<int>& count) : FCount(count) {}
    ~TStepCount() { --FCount; }
    TStepCount(const TStepCount&) = delete;
    TStepCount& operator=(const TStepCount&) = delete;

private:
    std::atomic<int>& FCount;
};

} // namespace

bool TTransferGuard::Call(const std::function<void()>& call)
{
    {
        const std::lock_guard<std::mutex> guard(FLock);
        // Checked and marked under one lock, so Abandon either sees this call under way or the
        // call never starts.
        if (FAbandoned)
            return false;
        FInCall = true;
    }
    call();
    const std::lock_guard<std::mutex> guard(FLock);
    FInCall = false;
    return !FAbandoned;
}

bool TTransferGuard::Step(const std::function<void()>& step)
{
    {
        const std::lock_guard<std::mutex> guard(FLock);
        if (FAbandoned)
            return false;
        // Counted under the lock, so once Abandon has set the flag, every step it does not wait
        // for is refused.
        ++FSteps;
    }
    // The destructor lowers the count even when the step raises, so Abandon's wait still ends.
    const TStepCount count(FSteps);
    step();
    return true;
}

bool TTransferGuard::Abandon()
{
    bool inCall = false;
    {
        const std::lock_guard<std::mutex> guard(FLock);
        FAbandoned = true;
        inCall = FInCall;
    }
    while (FSteps > 0) {
        // Waits one millisecond at a time while letting sent messages run, because a step may be
        // blocked sending to this thread.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_SENDMESSAGE);
        MSG message;
        PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
    }
    return inCall;
}
