#pragma once
// Keeps an abandoned worker away from a transfer's handles and buffers. The worker passes the
// gate for every step that touches them; closing the gate cuts its blocking calls short (the
// caller closes the handles) and waits until no step is under way, so that afterwards the
// worker touches nothing, not even a handle value the platform has meanwhile given to another.

#include <atomic>
#include <functional>

class TTransferGate {
public:
    bool Enter();
    void Leave();
    // Closes the gate, runs unblock, and waits for the step under way while letting sent
    // messages through (a step may be waiting for this thread). Closing twice does nothing.
    void Close(const std::function<void()>& unblock);
    bool Closed() const { return FClosed; }

private:
    std::atomic<int> FInside{0};
    std::atomic<bool> FClosed{false};
};

// One worker's passage: inside the gate from construction on, outside only while handing a
// call over to the user-interface thread.
class TGatePass {
public:
    explicit TGatePass(TTransferGate& gate) : FGate(gate), FInside(gate.Enter()) {}
    ~TGatePass()
    {
        if (FInside)
            FGate.Leave();
    }
    TGatePass(const TGatePass&) = delete;
    TGatePass& operator=(const TGatePass&) = delete;

    explicit operator bool() const { return FInside; }
    // Runs the call outside the gate; false when the gate closed meanwhile.
    bool Outside(const std::function<void()>& call);

private:
    TTransferGate& FGate;
    bool FInside;
};
