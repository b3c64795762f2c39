/*
 * Each run hands the current handlers to an unused worker, and stopping abandons the worker and
 * swaps in its clone.
 */
#include "CustomThread.h"

TupCustomThread::TupCustomThread(TComponent* owner) : TComponent(owner), FThread(std::make_unique<TupEventThread>(this))
{
}

TupCustomThread::~TupCustomThread()
{
    if (FThread->Running())
        Stop();
}

bool TupCustomThread::Execute()
{
    // Any earlier worker is cut off first, so this run always starts on an unused one.
    Stop();
    FThread->SetOnExecute(FOnExecute);
    FThread->SetOnException(FOnException);
    FThread->SetOnTerminate(FOnTerminate);
    FThread->SetRunning();
    FThread->Resume();
    return true;
}

void TupCustomThread::Stop()
{
    FThread = TupEventThread::AbandonAndClone(std::move(FThread));
}
