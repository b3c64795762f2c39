#include "EventThread.h"

#include <atomic>
#include <exception>

#include "Boundary.h"
#include "CustomThread.h"
#include "ThreadWindow.h"

// What a worker shares with the object that started it. The worker holds it until it ends, so
// a worker cut off from its object only ever touches its own state.
class TEventThreadState final : public TThreadWindowCall {
public:
    explicit TEventThreadState(TupCustomThread* owner) : Owner(owner) { RegisterThreadWindowUser(*this); }
    ~TEventThreadState() { UnregisterThreadWindowUser(*this); }

    TEventThreadState(const TEventThreadState&) = delete;
    TEventThreadState& operator=(const TEventThreadState&) = delete;

    void Synchronize(const std::function<void()>& method)
    {
        FPending = method;
        SendThreadWindowCall(*this);
    }

    void RunOnWindowThread() override
    {
        // Taken, so that a second delivery of the same message runs nothing.
        const std::function<void()> pending = std::move(FPending);
        FPending = nullptr;
        if (pending && !Abandoned)
            pending();
    }

    void Terminate()
    {
        if (Abandoned)
            return;
        // The handler may replace the handlers (a new run from inside it): keep this one alive.
        const TNotifyEvent handler = OnTerminate;
        try {
            handler(Owner);
        } catch (...) {
            RaiseException(std::current_exception());
        }
    }

    // The error goes to OnException; without one, or when that raises too, to the error report.
    void RaiseException(const std::exception_ptr& error)
    {
        if (Abandoned)
            return;
        const TNotifyEvent handler = OnException;
        AtBoundary([&] {
            if (!handler)
                std::rethrow_exception(error);
            handler(Owner);
        });
    }

    TupCustomThread* const Owner;
    TNotifyEvent OnExecute;
    TNotifyEvent OnException;
    TNotifyEvent OnTerminate;
    std::atomic<bool> Running{false};
    std::atomic<bool> Abandoned{false};

private:
    std::function<void()> FPending;
};

namespace {

const int PlatformPriorities[] = {THREAD_PRIORITY_IDLE, THREAD_PRIORITY_LOWEST,
                                  THREAD_PRIORITY_BELOW_NORMAL, THREAD_PRIORITY_NORMAL,
                                  THREAD_PRIORITY_ABOVE_NORMAL, THREAD_PRIORITY_HIGHEST,
                                  THREAD_PRIORITY_TIME_CRITICAL};

// The state of the worker running on the calling thread, if it is one.
const DWORD WorkerSlot = TlsAlloc();

void RunWorker(TEventThreadState& state)
{
    TlsSetValue(WorkerSlot, &state);
    state.Running = true;
    std::exception_ptr error;
    try {
        if (state.OnExecute && !state.Abandoned)
            state.OnExecute(state.Owner);
    } catch (...) {
        error = std::current_exception();
    }
    if (error)
        state.Synchronize([&state, &error] { state.RaiseException(error); });
    state.Running = false;
    if (state.OnTerminate)
        state.Synchronize([&state] { state.Terminate(); });
    TlsSetValue(WorkerSlot, nullptr);
}

DWORD WINAPI EventThreadProc(LPVOID parameter)
{
    const std::unique_ptr<std::shared_ptr<TEventThreadState>> held(
        static_cast<std::shared_ptr<TEventThreadState>*>(parameter));
    TEventThreadState& state = **held;
    if (!state.Abandoned)
        AtBoundary([&state] { RunWorker(state); });
    return 0;
}

} // namespace

TupEventThread::TupEventThread(TupCustomThread* owner) : FState(std::make_shared<TEventThreadState>(owner))
{
    auto* parameter = new std::shared_ptr<TEventThreadState>(FState);
    FHandle.Reset(CreateThread(nullptr, 0, EventThreadProc, parameter, CREATE_SUSPENDED, &FThreadId));
    if (!FHandle.IsValid()) {
        delete parameter;
        throw std::bad_alloc();
    }
}

TupEventThread::~TupEventThread()
{
    if (FSuspended) {
        FState->Abandoned = true;
        // Until the thread runs (and ends at once); a failing call ends the loop too.
        DWORD count = 0;
        do
            count = ResumeThread(FHandle.Get());
        while (count > 1 && count != static_cast<DWORD>(-1));
    } else if (Running() && !FState->Abandoned) {
        WaitFor();
    }
    // A worker still finishing its terminate step must not reach its owner after this.
    FState->Abandoned = true;
}

void TupEventThread::Synchronize(const std::function<void()>& method)
{
    FState->Synchronize(method);
}

void TupEventThread::SynchronizeCaller(const std::function<void()>& method)
{
    auto* worker = static_cast<TEventThreadState*>(TlsGetValue(WorkerSlot));
    if (worker != nullptr)
        worker->Synchronize(method);
    else
        method();
}

void TupEventThread::Suspend()
{
    FSuspended = true;
    SuspendThread(FHandle.Get());
}

void TupEventThread::Resume()
{
    if (ResumeThread(FHandle.Get()) == 1)
        FSuspended = false;
}

DWORD TupEventThread::WaitFor()
{
    HANDLE handle = FHandle.Get();
    const HWND window = ThreadWindowHandle();
    if (window != nullptr && GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId()) {
        // A worker blocked handing a call over can only finish if the call gets through.
        while (MsgWaitForMultipleObjects(1, &handle, FALSE, INFINITE, QS_SENDMESSAGE) == WAIT_OBJECT_0 + 1) {
            MSG message;
            PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
        }
    } else {
        WaitForSingleObject(handle, INFINITE);
    }
    DWORD exitCode = 0;
    GetExitCodeThread(handle, &exitCode);
    return exitCode;
}

TThreadPriority TupEventThread::GetPriority() const
{
    const int priority = GetThreadPriority(FHandle.Get());
    for (int member = tpIdle; member <= tpTimeCritical; ++member)
        if (PlatformPriorities[member] == priority)
            return static_cast<TThreadPriority>(member);
    return tpNormal;
}

void TupEventThread::SetPriority(TThreadPriority priority)
{
    SetThreadPriority(FHandle.Get(), PlatformPriorities[priority]);
}

std::unique_ptr<TupEventThread> TupEventThread::Clone() const
{
    auto clone = std::make_unique<TupEventThread>(FState->Owner);
    clone->SetPriority(GetPriority());
    clone->FState->OnExecute = FState->OnExecute;
    clone->FState->OnException = FState->OnException;
    clone->FState->OnTerminate = FState->OnTerminate;
    return clone;
}

std::unique_ptr<TupEventThread> TupEventThread::AbandonAndClone(std::unique_ptr<TupEventThread> thread)
{
    auto clone = thread->Clone();
    thread->FState->Abandoned = true;
    thread.reset();
    return clone;
}

bool TupEventThread::Running() const
{
    return FState->Running;
}

void TupEventThread::SetRunning()
{
    FState->Running = true;
}

void TupEventThread::SetOnExecute(TNotifyEvent handler)
{
    FState->OnExecute = std::move(handler);
}

void TupEventThread::SetOnException(TNotifyEvent handler)
{
    FState->OnException = std::move(handler);
}

void TupEventThread::SetOnTerminate(TNotifyEvent handler)
{
    FState->OnTerminate = std::move(handler);
}
