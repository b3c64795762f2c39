#pragma once
// A component that runs its work on a fresh worker for every run, so that the same component
// can run again and again; the handlers pass from one worker to the next.

#include <functional>
#include <memory>

#include "Component.h"
#include "EventThread.h"

class TupCustomThread : public TComponent {
    VOKARO_CLASS_NAME(TupCustomThread)
public:
    explicit TupCustomThread(TComponent* owner);
    // A running worker is cut off: it raises nothing more.
    ~TupCustomThread() override;

    // OnExecute runs on the worker, OnException and OnTerminate on the user-interface thread;
    // each receives this component as the sender. They take effect with the next Execute, so
    // that a worker still finishing its run never sees them change.
    void SetOnExecute(TNotifyEvent handler) { FOnExecute = std::move(handler); }
    void SetOnException(TNotifyEvent handler) { FOnException = std::move(handler); }
    void SetOnTerminate(TNotifyEvent handler) { FOnTerminate = std::move(handler); }

    // Starts a run on a fresh worker and returns at once. Running reads true from here until
    // the work has returned.
    bool Execute();
    bool Running() const { return FThread->Running(); }
    TThreadPriority Priority() const { return FThread->GetPriority(); }
    void SetPriority(TThreadPriority priority) { FThread->SetPriority(priority); }
    // Called by the work: runs the method on the user-interface thread and waits for it; a
    // worker that was stopped meanwhile gets nothing run.
    void Synchronize(const std::function<void()>& method) { TupEventThread::SynchronizeCaller(method); }
    // Cuts the current worker off (it never calls back and ends by itself) and puts a fresh one
    // in its place: Running reads false at once and Execute may follow at once.
    void Stop();
    void Suspend() { FThread->Suspend(); }

private:
    std::unique_ptr<TupEventThread> FThread;
    TNotifyEvent FOnExecute;
    TNotifyEvent FOnException;
    TNotifyEvent FOnTerminate;
};
