#pragma once
// What stands between a transfer's worker and the component that started it. The component can
// abandon the worker at any moment without waiting for the network: afterwards the worker
// begins no platform call, no step on the output and no status report; it finishes the call it
// is blocked in (closing its handles cuts that short where the platform allows) and ends.

#include <atomic>
#include <functional>
#include <mutex>

class TTransferGuard {
public:
    // On the worker: runs a platform call (which raises nothing) that may block on the
    // network. False, without
    // running it, once abandoned; false too when the worker was abandoned during the call.
    bool Call(const std::function<void()>& call);
    // On the worker: runs a short step on what the component may free (the output) or a report
    // to the user's code. False, without running it, once abandoned; Abandon waits for it.
    bool Step(const std::function<void()>& step);
    bool Abandoned() const { return FAbandoned; }

    // On the user-interface thread: the worker is cut off. Waits only for a step under way,
    // letting sent messages through meanwhile (a step may be waiting for this thread). Returns
    // whether the worker is inside a platform call, whose handles the caller may then close.
    bool Abandon();

private:
    std::mutex FLock;
    bool FInCall = false;
    std::atomic<int> FSteps{0};
    std::atomic<bool> FAbandoned{false};
};
