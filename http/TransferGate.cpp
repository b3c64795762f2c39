/*
 * Counts the steps inside the gate and lets Close wait for them once no new step can start.
 */
#include "TransferGate.h"

#include <windows.h>

bool TTransferGate::Enter()
{
    // Counting before checking means a Close that sets the flag first either sees this count and
    // waits for it, or this call sees the flag and backs out.
    ++FInside;
    if (!FClosed)
        return true;
    --FInside;
    return false;
}

void TTransferGate::Leave()
{
    --FInside;
}

void TTransferGate::Close(const std::function<void()>& unblock)
{
    if (FClosed.exchange(true))
        return;
    unblock();
    while (FInside > 0) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_SENDMESSAGE);
        MSG message;
        PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
    }
}

bool TGatePass::Outside(const std::function<void()>& call)
{
    // The pass leaves the gate while the call runs, so a Close made meanwhile does not wait for
    // it, and then re-enters.
    if (FInside)
        FGate.Leave();
    call();
    FInside = FGate.Enter();
    return FInside;
}
