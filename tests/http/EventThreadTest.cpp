/*
 * Checks TupCustomThread and the TupEventThread it runs: Execute starts a worker that calls the
 * OnExecute handler, Synchronize blocks the worker until the test thread has run a method, and the
 * OnTerminate step then runs on the test thread once the worker is done. Calls are handed to the
 * test thread through one hidden window created with the first event thread and destroyed after
 * the last, so tests must pump messages for anything to arrive. Errors from the work and the
 * terminate step go to OnException, while others, including those from handed-over methods and
 * from OnException itself, go to the report set with SetErrorReport. Further tests cover Stop,
 * freeing the owner mid-run, priority, WaitFor and Suspend/Resume.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <vector>

#include "Boundary.h"
#include "CustomThread.h"
#include "MessagePump.h"
#include "OwnThreadWindow.h"
#include "ThreadWindow.h"

namespace {

// A kernel event a worker can be held on.
class TGate {
public:
    // A manual-reset event that starts closed: once opened it stays open, so every waiter passes.
    TGate() : FEvent(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}
    void Open() { SetEvent(FEvent.Get()); }
    // The 10-second cap keeps a test from hanging forever if the gate is never opened.
    void Wait() { WaitForSingleObject(FEvent.Get(), 10000); }

private:
    TScopedHandle FEvent;
};

TEST(EventThread, RunsWorkOnWorkerAndHandsOverToMainThread)
{
    const DWORD mainThread = GetCurrentThreadId();
    TupCustomThread thread(nullptr);
    std::atomic<DWORD> workThread{0};
    DWORD synchronizedThread = 0;
    bool runningInTerminate = true;
    int terminated = 0;
    std::atomic<int> afterSynchronize{0};
    thread.SetOnExecute([&](TComponent* sender) {
        EXPECT_EQ(sender, &thread);
        workThread = GetCurrentThreadId();
        int value = 0;
        // The worker waits here until the test thread has run the lambda, which is why writing to
        // the worker's local value from the test thread is sound.
        thread.Synchronize([&] {
            synchronizedThread = GetCurrentThreadId();
            value = 42;
        });
        // The worker waited for the main thread to run the method.
        afterSynchronize = value;
    });
    thread.SetOnTerminate([&](TComponent* sender) {
        EXPECT_EQ(sender, &thread);
        EXPECT_EQ(GetCurrentThreadId(), mainThread);
        // Running has already turned false by the time OnTerminate runs, so a handler can start a
        // new run from inside it.
        runningInTerminate = thread.Running();
        ++terminated;
    });
    EXPECT_FALSE(thread.Running());
    EXPECT_TRUE(thread.Execute());
    EXPECT_TRUE(thread.Running());
    ASSERT_TRUE(PumpUntil([&] { return terminated == 1; }));
    EXPECT_NE(workThread.load(), mainThread);
    EXPECT_NE(workThread.load(), 0u);
    EXPECT_EQ(synchronizedThread, mainThread);
    EXPECT_EQ(afterSynchronize.load(), 42);
    EXPECT_FALSE(runningInTerminate);
    EXPECT_FALSE(thread.Running());

    // The same component runs again on a fresh worker.
    ASSERT_TRUE(thread.Execute());
    ASSERT_TRUE(PumpUntil([&] { return terminated == 2; }));
}

// Records what reaches the error report while it lives.
class TRecordedReports {
public:
    TRecordedReports()
    {
        // The lambda captures this, so the object must not be copied or moved while the report is
        // set; the destructor clears it.
        SetErrorReport([this](const std::string& message) { Messages.push_back(message); });
    }
    ~TRecordedReports() { SetErrorReport(nullptr); }
    std::vector<std::string> Messages;
};

TEST(EventThread, ExceptionsGoToOnExceptionAndNeverLeave)
{
    TRecordedReports reports;
    TupCustomThread thread(nullptr);
    std::vector<std::string> calls;
    bool throwInWork = true;
    std::atomic<bool> workContinued{false};
    thread.SetOnExecute([&](TComponent*) {
        // The exception thrown in the handed-over method stays on the test thread: the worker goes
        // on as if the call had returned.
        thread.Synchronize([] { throw std::runtime_error("in a handed-over method"); });
        workContinued = true;
        if (throwInWork)
            throw std::runtime_error("in the work");
    });
    thread.SetOnException([&](TComponent*) { calls.push_back("exception"); });
    thread.SetOnTerminate([&](TComponent*) {
        calls.push_back("terminate");
        if (!throwInWork)
            throw std::runtime_error("in the terminate step");
    });

    // First run: the work throws, so OnException comes before the terminate step.
    thread.Execute();
    ASSERT_TRUE(PumpUntil([&] { return calls.size() == 2; }));
    EXPECT_TRUE(workContinued);
    EXPECT_EQ(calls, (std::vector<std::string>{"exception", "terminate"}));
    // The handed-over method's error is nobody's handler's: it goes to the report.
    ASSERT_EQ(reports.Messages.size(), 1u);
    EXPECT_NE(reports.Messages[0].find("in a handed-over method"), std::string::npos);

    calls.clear();
    throwInWork = false;
    thread.Execute();
    ASSERT_TRUE(PumpUntil([&] { return calls.size() == 2; }));
    // Second run: the work succeeds and the terminate step throws, so the order reverses and
    // OnException handles the terminate step's error.
    EXPECT_EQ(calls, (std::vector<std::string>{"terminate", "exception"}));

    // Without an OnException handler, and from a handler that raises itself, errors reach the report.
    reports.Messages.clear();
    thread.SetOnException([](TComponent*) { throw std::runtime_error("in the exception handler"); });
    thread.Execute();
    // Two messages this time: the handed-over method's error still comes first, then the one
    // raised by OnException itself.
    ASSERT_TRUE(PumpUntil([&] { return reports.Messages.size() == 2; }));
    EXPECT_NE(reports.Messages[1].find("in the exception handler"), std::string::npos);
    reports.Messages.clear();
    thread.SetOnException(nullptr);
    thread.Execute();
    // With no OnException handler the terminate step's error goes straight to the report, again as
    // the second message.
    ASSERT_TRUE(PumpUntil([&] { return reports.Messages.size() == 2; }));
    EXPECT_NE(reports.Messages[1].find("in the terminate step"), std::string::npos);
}

TEST(EventThread, ExecuteInsideTerminateStepChainsRuns)
{
    TupCustomThread thread(nullptr);
    std::atomic<int> works{0};
    int terminates = 0;
    thread.SetOnExecute([&](TComponent*) { ++works; });
    thread.SetOnTerminate([&](TComponent*) {
        if (++terminates < 3) {
            // Execute from inside the terminate step must succeed; this chains three runs in all.
            EXPECT_TRUE(thread.Execute());
        }
    });
    thread.Execute();
    ASSERT_TRUE(PumpUntil([&] { return terminates == 3; }));
    // Pumping on proves no fourth run starts by itself.
    PumpFor(200);
    EXPECT_EQ(works.load(), 3);
    EXPECT_EQ(terminates, 3);
}

TEST(EventThread, StopCutsOffABlockedWorkerAndAllowsANewRunAtOnce)
{
    TupCustomThread thread(nullptr);
    // The gate is shared, and the handler holds its own copy, so the gate lives on as long as the
    // handler and the stopped worker still waiting on it.
    auto held = std::make_shared<TGate>();
    std::atomic<int> works{0};
    std::atomic<bool> released{false};
    int handedOver = 0;
    int terminates = 0;
    thread.SetOnExecute([&, held](TComponent*) {
        if (++works == 1) {
            held->Wait();
            released = true;
        }
        thread.Synchronize([&] { ++handedOver; });
    });
    thread.SetOnTerminate([&](TComponent*) { ++terminates; });

    thread.Execute();
    ASSERT_TRUE(PumpUntil([&] { return works == 1; }));
    // Stop returns at once without waiting for the blocked worker, and Running is false right
    // away, so Execute can start a new worker.
    thread.Stop();
    EXPECT_FALSE(thread.Running());

    thread.Execute();
    ASSERT_TRUE(PumpUntil([&] { return terminates == 1; }));
    // Only the second run has handed anything over; the first worker is still held at the gate.
    EXPECT_EQ(handedOver, 1);

    // The stopped worker goes on by itself, but nothing it hands over runs.
    held->Open();
    ASSERT_TRUE(PumpUntil([&] { return released.load(); }));
    PumpFor(300);
    // Once released, the stopped worker's Synchronize runs nothing and it raises no terminate
    // step.
    EXPECT_EQ(handedOver, 1);
    EXPECT_EQ(terminates, 1);
}

TEST(EventThread, OwnerFreedDuringRunRaisesNothingMore)
{
    auto held = std::make_shared<TGate>();
    std::atomic<bool> finished{false};
    int handlers = 0;
    {
        TComponent owner(nullptr);
        // Created with new and owned by owner, so leaving the block destroys the thread while its
        // worker waits at the gate.
        auto* thread = new TupCustomThread(&owner);
        thread->SetOnExecute([held, &finished, thread, &handlers](TComponent*) {
            held->Wait();
            // SynchronizeCaller is static, so the worker can still call it after its component is
            // gone; the call must not run.
            TupEventThread::SynchronizeCaller([&handlers] { ++handlers; });
            finished = true;
        });
        thread->SetOnTerminate([&](TComponent*) { ++handlers; });
        thread->SetOnException([&](TComponent*) { ++handlers; });
        thread->Execute();
        PumpFor(50);
    }
    held->Open();
    ASSERT_TRUE(PumpUntil([&] { return finished.load(); }));
    PumpFor(300);
    EXPECT_EQ(handlers, 0);
}

TEST(EventThread, HiddenWindowLivesWithTheEventThreads)
{
    // Pumps first so a window left by an earlier test has time to be destroyed before the check.
    PumpFor(50);
    ASSERT_EQ(FindThreadWindow(), nullptr);
    {
        TupCustomThread first(nullptr);
        const HWND window = FindThreadWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window, ThreadWindowHandle());
        // The window belongs to the thread that created the first event thread, here the test
        // thread.
        EXPECT_EQ(GetWindowThreadProcessId(window, nullptr), GetCurrentThreadId());
        {
            TupCustomThread second(nullptr);
            EXPECT_EQ(FindThreadWindow(), window);
        }
        // The window outlives the second thread and stays while the first one exists.
        PumpFor(50);
        EXPECT_EQ(FindThreadWindow(), window);
    }
    // Destruction of the window is not immediate, so it is awaited with a two-second cap; a new
    // event thread then creates a fresh one.
    ASSERT_TRUE(PumpUntil([] { return FindThreadWindow() == nullptr; }, 2000));
    EXPECT_EQ(ThreadWindowHandle(), nullptr);

    TupCustomThread again(nullptr);
    EXPECT_NE(FindThreadWindow(), nullptr);
}

TEST(EventThread, TheWindowRunsOnlyCallsOfItsOwnThreads)
{
    TupCustomThread thread(nullptr);
    const HWND window = FindThreadWindow();
    ASSERT_NE(window, nullptr);
    // Made-up pointers, sent or posted by anyone, run nothing.
    EXPECT_EQ(SendMessageA(window, ThreadWindowExecuteMessage, 0x12345678, 0), 0);
    // The real thread's pointer, posted with nothing pending, must also run nothing; the run that
    // follows shows that the window still works.
    EXPECT_TRUE(PostMessageA(window, ThreadWindowExecuteMessage, reinterpret_cast<WPARAM>(&thread), 0));
    PumpFor(50);

    bool handedOver = false;
    bool done = false;
    thread.SetOnExecute([&](TComponent*) { thread.Synchronize([&] { handedOver = true; }); });
    thread.SetOnTerminate([&](TComponent*) { done = true; });
    thread.Execute();
    ASSERT_TRUE(PumpUntil([&] { return done; }));
    EXPECT_TRUE(handedOver);
}

TEST(EventThread, PriorityRoundTripsAndCarriesToTheNextWorker)
{
    TupCustomThread thread(nullptr);
    // Each priority set can be read back unchanged, even with no worker running.
    for (TThreadPriority priority : {tpIdle, tpLowest, tpLower, tpNormal, tpHigher, tpHighest, tpTimeCritical}) {
        thread.SetPriority(priority);
        EXPECT_EQ(thread.Priority(), priority);
    }
    std::atomic<int> seen{-100};
    bool done = false;
    thread.SetOnExecute([&](TComponent*) { seen = GetThreadPriority(GetCurrentThread()); });
    thread.SetOnTerminate([&](TComponent*) { done = true; });
    thread.SetPriority(tpLower);
    thread.Execute();
    EXPECT_EQ(thread.Priority(), tpLower);
    ASSERT_TRUE(PumpUntil([&] { return done; }));
    // The priority is applied to the new worker: tpLower is seen by the worker as
    // THREAD_PRIORITY_BELOW_NORMAL.
    EXPECT_EQ(seen.load(), THREAD_PRIORITY_BELOW_NORMAL);
}

TEST(EventThread, WaitForLetsHandedOverCallsThrough)
{
    TupCustomThread owner(nullptr);
    // The event thread is used directly here, owned by a custom thread, and its handler receives
    // the owner, not the event thread, as sender.
    TupEventThread thread(&owner);
    bool ran = false;
    thread.SetOnExecute([&](TComponent* sender) {
        EXPECT_EQ(sender, &owner);
        TupEventThread::SynchronizeCaller([&] { ran = true; });
    });
    // SetRunning comes before Resume, so the worker runs the handler once resumed.
    thread.SetRunning();
    thread.Resume();
    EXPECT_FALSE(thread.Suspended());
    // WaitFor returns 0 and, while it waits, lets the handed-over call run; otherwise the worker
    // would wait on the blocked test thread and neither would finish.
    EXPECT_EQ(thread.WaitFor(), 0u);
    EXPECT_TRUE(ran);
    EXPECT_FALSE(thread.Running());
}

TEST(EventThread, SuspendHoldsTheWorkerUntilResumed)
{
    TupCustomThread owner(nullptr);
    TupEventThread thread(&owner);
    std::atomic<int> steps{0};
    TGate held;
    thread.SetOnExecute([&](TComponent*) {
        ++steps;
        held.Wait();
        ++steps;
    });
    thread.SetRunning();
    thread.Resume();
    ASSERT_TRUE(PumpUntil([&] { return steps == 1; }));
    // The worker is suspended while it waits at the gate; even with the gate then opened, it does
    // not reach the second step until resumed.
    thread.Suspend();
    EXPECT_TRUE(thread.Suspended());
    held.Open();
    PumpFor(100);
    EXPECT_EQ(steps.load(), 1);
    thread.Resume();
    EXPECT_FALSE(thread.Suspended());
    thread.WaitFor();
    EXPECT_EQ(steps.load(), 2);
}

} // namespace
