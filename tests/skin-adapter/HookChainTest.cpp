// The hook chain on bare windows: the order clients see messages, errors inside a client, and
// the previous procedure given back when the window goes or its last client leaves.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Exceptions.h"
#include "HookChain.h"
#include "UiTestSupport.h"

namespace {
// A message of the application's range that only the test clients act on.
const UINT Probe = WM_APP + 7;

class HookChain : public ApplicationTest {
protected:
    HookChain() : ApplicationTest("HookChain") {}

    void SetUp() override
    {
        ApplicationTest::SetUp();
        // A STATIC window, so its own procedure answers a message no client takes; its procedure
        // is kept to check it is given back.
        Window = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(Window, nullptr);
        OwnProcedure = GetWindowLongPtrA(Window, GWLP_WNDPROC);
    }
    void TearDown() override
    {
        // Some tests destroy the window themselves.
        if (IsWindow(Window))
            DestroyWindow(Window);
        ApplicationTest::TearDown();
    }

    // A client that records the messages it sees under its tag; it takes the probe when told.
    std::unique_ptr<TskHook> Client(const std::string& tag, bool takesProbe = false)
    {
        // Every client sets the result to 42, but only a taker's result reaches the sender; when
        // no client takes the probe, the window's own answer comes back.
        return std::make_unique<TskHook>(
            Window,
            [this, tag, takesProbe](TskHook&, UINT message, WPARAM, LPARAM, LRESULT& result) {
                if (message != Probe)
                    return false;
                Seen.push_back(tag);
                result = 42;
                return takesProbe;
            },
            [this, tag](TskHook&) { Detached.push_back(tag); });
    }

    // Pumps messages, with a limit of 2000, until no freed hook is still waiting to be released.
    static void PumpHookFrees() { PumpUntil([] { return HookList().RetiredCount() == 0; }, 2000); }

    HWND Window = nullptr;
    LONG_PTR OwnProcedure = 0;
    std::vector<std::string> Seen;
    std::vector<std::string> Detached;
};
} // namespace

TEST_F(HookChain, ClientsSeeMessagesNewestFirstUntilOneTakesIt)
{
    auto first = Client("first", true);
    auto second = Client("second");
    auto third = Client("third");
    // Three clients of one window share a single hook.
    EXPECT_EQ(HookList().Count(), 1);
    // "first" is the oldest client and the only taker, so all three see the probe, newest first,
    // before it is taken.
    EXPECT_EQ(SendMessageA(Window, Probe, 0, 0), 42);
    EXPECT_EQ(Seen, (std::vector<std::string>{"third", "second", "first"}));

    // Without a taker the window's own procedure answers (a static control answers 0).
    first.reset();
    Seen.clear();
    EXPECT_EQ(SendMessageA(Window, Probe, 0, 0), 0);
    EXPECT_EQ(Seen, (std::vector<std::string>{"third", "second"}));
}

TEST_F(HookChain, AnErrorInOneClientIsReportedAndTheOthersStillSeeTheMessage)
{
    auto quiet = Client("quiet");
    TskHook failing(
        Window,
        [](TskHook&, UINT message, WPARAM, LPARAM, LRESULT&) -> bool {
            if (message == Probe)
                throw Exception("client failed");
            return false;
        },
        [](TskHook&) {});
    // Answers the message box that reports the client's error, so the send does not block; Join
    // waits for it to finish.
    TMessageBoxAnswer answer;
    SendMessageA(Window, Probe, 0, 0);
    answer.Join();
    EXPECT_EQ(answer.Text, "client failed");
    // The failing client is the newest and sees the probe first; the error does not stop the probe
    // from reaching "quiet".
    EXPECT_EQ(Seen, std::vector<std::string>{"quiet"});
}

TEST_F(HookChain, TheLastClientLeavingGivesTheWindowItsProcedureBack)
{
    auto first = Client("first");
    auto second = Client("second");
    EXPECT_NE(GetWindowLongPtrA(Window, GWLP_WNDPROC), OwnProcedure);
    // One of two clients leaving keeps the hook in place.
    first.reset();
    EXPECT_EQ(HookList().Count(), 1);
    second.reset();
    EXPECT_EQ(HookList().Count(), 0);
    EXPECT_EQ(GetWindowLongPtrA(Window, GWLP_WNDPROC), OwnProcedure);
    PumpHookFrees();
    EXPECT_EQ(HookList().RetiredCount(), 0);
    // Releasing a client does not call its detach handler; only the window going away does, in the
    // next test.
    EXPECT_TRUE(Detached.empty());
}

TEST_F(HookChain, DestroyingTheWindowDetachesEveryClientAndFreesTheHookLater)
{
    auto first = Client("first");
    auto second = Client("second");
    DestroyWindow(Window);
    // Clients are detached oldest first.
    EXPECT_EQ(Detached, (std::vector<std::string>{"first", "second"}));
    EXPECT_FALSE(first->Attached());
    EXPECT_EQ(HookList().Count(), 0);
    // Freed through the hook list's window, once the destroyed window's messages are over.
    EXPECT_EQ(HookList().RetiredCount(), 1);
    PumpHookFrees();
    EXPECT_EQ(HookList().RetiredCount(), 0);
}

TEST_F(HookChain, AClientFreedByItsOwnDetachLeavesNothingBehind)
{
    std::unique_ptr<TskHook> self;
    self = std::make_unique<TskHook>(
        Window, [](TskHook&, UINT, WPARAM, LPARAM, LRESULT&) { return false; },
        [&self](TskHook&) { self.reset(); });
    DestroyWindow(Window);
    EXPECT_EQ(self, nullptr);
    PumpHookFrees();
    // Neither a live hook nor one waiting to be freed remains.
    EXPECT_EQ(HookList().Count() + HookList().RetiredCount(), 0);
}
