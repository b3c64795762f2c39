#pragma once
// One native worker thread that runs one piece of work once, hands calls over to the
// user-interface thread and waits for them, and tells its owner when it has finished.

#include <windows.h>

#include <functional>
#include <memory>

#include "Events.h"
#include "Handle.h"

class TupCustomThread;
class TEventThreadState;

enum TThreadPriority { tpIdle, tpLowest, tpLower, tpNormal, tpHigher, tpHighest, tpTimeCritical };

class TupEventThread {
public:
    // The native thread is created suspended.
    explicit TupEventThread(TupCustomThread* owner);
    // A thread that never ran or is held suspended is abandoned and let go, so that it ends by
    // itself without calling back; a running one that was not abandoned is waited for.
    ~TupEventThread();

    TupEventThread(const TupEventThread&) = delete;
    TupEventThread& operator=(const TupEventThread&) = delete;

    // On a worker: runs the method on the user-interface thread and returns when it has run.
    // What the method raises goes to the error report there.
    void Synchronize(const std::function<void()>& method);
    // The same for whichever worker calls it; on any other thread the method runs directly.
    static void SynchronizeCaller(const std::function<void()>& method);

    void Suspend();
    void Resume();
    // Waits for the native thread to end, letting sent messages through on the window's thread,
    // and returns its exit code.
    DWORD WaitFor();
    TThreadPriority GetPriority() const;
    void SetPriority(TThreadPriority priority);

    // A fresh suspended thread for the same owner, with this one's priority and handlers.
    std::unique_ptr<TupEventThread> Clone() const;
    // Cuts the thread off from its owner: it never calls back again and ends by itself (its
    // blocking calls are the owner's to cut short). Returns the clone that takes its place.
    static std::unique_ptr<TupEventThread> AbandonAndClone(std::unique_ptr<TupEventThread> thread);

    bool Running() const;
    void SetRunning();
    bool Suspended() const { return FSuspended; }

    void SetOnExecute(TNotifyEvent handler);
    void SetOnException(TNotifyEvent handler);
    void SetOnTerminate(TNotifyEvent handler);

private:
    std::shared_ptr<TEventThreadState> FState;
    TScopedHandle FHandle;
    DWORD FThreadId = 0;
    bool FSuspended = true;
};
