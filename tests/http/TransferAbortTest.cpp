// Abort and destruction while the worker is blocked on the network, in the gap between the end
// of the work and its completion, and from inside the component's own events.
#include <gtest/gtest.h>

#include <windows.h>
#include <wininet.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "FixtureServer.h"
#include "MessagePump.h"
#include "OwnThreadWindow.h"
#include "RecordedHttp.h"

namespace {

double Milliseconds()
{
    LARGE_INTEGER frequency, count;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&count);
    return static_cast<double>(count.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

// How long the call took, in milliseconds; printed for the record.
double Timed(const std::string& what, const std::function<void()>& call)
{
    const double start = Milliseconds();
    call();
    const double took = Milliseconds() - start;
    std::printf("[  timing  ] %-56s %8.2f ms\n", what.c_str(), took);
    std::fflush(stdout);
    return took;
}

// Generous: a call that waits for the network takes seconds to minutes.
constexpr double PromptMs = 1000;

bool RequestArrived(const std::string& tag)
{
    return PumpUntil([&tag] { return FixtureRequests().find(tag) != std::string::npos; });
}

// A worker blocked somewhere on the network, and how a test knows it got there.
struct TBlockedCase {
    const char* name;
    // Asked for when the transfer starts: the stalled port moves with every release.
    std::function<std::string()> url;
    // Pumps messages until the worker of a started transfer is blocked.
    std::function<bool(TRecordedHTTP&)> blocked;
};

std::vector<TBlockedCase> BlockedCases(const std::string& tag)
{
    return {
        {"the server never answers", [tag] { return FixtureUrl("/stall?head=0&tag=" + tag); },
         [tag](TRecordedHTTP&) { return RequestArrived(tag); }},
        {"the body stalls after 500 bytes", [] { return FixtureUrl("/stall?length=100000&sent=500"); },
         [](TRecordedHTTP& http) { return PumpUntil([&http] { return http.BytesRead == 500; }); }},
        // Stands in for a slow name lookup: the worker waits before any request is sent.
        {"the connection is never accepted", [] { return StalledPortUrl("/r?size=10"); },
         [](TRecordedHTTP&) {
             PumpFor(300);
             return true;
         }},
    };
}

// Starts a transfer into the file that blocks as the case says; progress lands in BytesRead.
// Under load, Wine's WinInet now and then fails the connection to the loopback server before
// the request goes out (seen once in a CI run); the case needs a worker that got as far as the
// block, so such a start is made again, and said.
void StartBlocked(TRecordedHTTP& http, const TBlockedCase& c, const std::string& file)
{
    http.Http->URL = c.url();
    http.Http->OutputFileName = file;
    // The first read returns the bytes sent so far; the next one waits.
    http.Http->SetTransferBufferSize(500);
    http.Http->OnDownloadProgress = [&http](TComponent*, const std::string&, uint64_t, uint64_t bytesRead, uint32_t,
                                            int32_t, uint8_t, float, TStream*) { http.BytesRead = bytesRead; };
    for (int attempt = 1;; ++attempt) {
        ASSERT_TRUE(http.Http->Start());
        if (c.blocked(http) && http.Http->Busy())
            return;
        ASSERT_FALSE(http.Http->Busy()) << "the worker neither blocked nor ended";
        std::string events;
        for (const std::string& event : http.Events)
            events += " " + event;
        ASSERT_LT(attempt, 3) << "every start ended before the block:" << events;
        std::printf("[  again   ] %s: the start ended before the block:%s\n", c.name, events.c_str());
        http.Events.clear();
    }
}

TEST(TransferAbort, AbortReturnsAtOnceWhateverTheWorkerWaitsFor)
{
    for (const TBlockedCase& c : BlockedCases("abort")) {
        SCOPED_TRACE(c.name);
        const std::string file = TempName("vokaro-abort-blocked.bin");
        DeleteFileA(file.c_str());
        TRecordedHTTP http;
        StartBlocked(http, c, file);
        const uint64_t bytesAtAbort = http.BytesRead;
        EXPECT_LT(Timed(std::string("Abort: ") + c.name, [&http] { http.Http->Abort(); }), PromptMs);
        EXPECT_EQ(http.Events, TEvents{"OnTransferAborted"});
        EXPECT_FALSE(http.Http->Busy());

        // The component runs again at once.
        http.Http->URL = FixtureUrl("/r?size=10");
        http.Http->OutputFileName.clear();
        ASSERT_TRUE(http.Run());
        EXPECT_EQ(http.Events, TEvents{"OnDone"});

        // The abandoned worker gets the rest of its answer and writes none of it.
        ReleaseFixtureStalls();
        PumpFor(500);
        EXPECT_EQ(http.Events, TEvents{"OnDone"});
        if (bytesAtAbort != 0) {
            EXPECT_EQ(FileBytes(file), PatternBytes(0, static_cast<size_t>(bytesAtAbort)));
        }
        EXPECT_TRUE(!FileExists(file) || DeleteFileA(file.c_str())) << "the kept file is closed";
    }
    // Every abandoned worker has ended by itself: the last event thread takes the window along.
    // (The one waiting for a connection learns of the refusal at its next attempt, seconds on.)
    EXPECT_TRUE(PumpUntil([] { return FindThreadWindow() == nullptr; }, 40000));
}

TEST(TransferAbort, DestructionReturnsAtOnceAndRaisesNothing)
{
    const std::string file = TempName("vokaro-destroy-blocked.bin");
    for (const TBlockedCase& c : BlockedCases("destroy")) {
        SCOPED_TRACE(c.name);
        DeleteFileA(file.c_str());
        TRecordedHTTP http;
        StartBlocked(http, c, file);
        EXPECT_LT(Timed(std::string("destruction: ") + c.name,
                        [&http] {
                            delete http.Http;
                            http.Http = nullptr;
                        }),
                  PromptMs);
        ReleaseFixtureStalls();
        PumpFor(500);
        EXPECT_TRUE(http.Events.empty());
        EXPECT_TRUE(!FileExists(file) || DeleteFileA(file.c_str())) << "the kept file is closed";
    }
    EXPECT_TRUE(PumpUntil([] { return FindThreadWindow() == nullptr; }, 40000));
}

TEST(TransferAbort, TheGapBetweenTheWorkAndItsCompletion)
{
    enum TAction { AbortIt, StartAgain, FreeIt };
    const struct {
        TAction action;
        TEvents events;
    } cases[] = {
        {AbortIt, {"OnTransferAborted"}},
        // Still busy: the completion follows as usual.
        {StartAgain, {"OnDone"}},
        {FreeIt, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        TRecordedHTTP http;
        std::atomic<bool> handlesClosed{false};
        http.Http->OnStatusChange = [&handlesClosed](TComponent*, uint32_t status, const std::string&) {
            if (status == INTERNET_STATUS_HANDLE_CLOSING)
                handlesClosed = true;
        };
        http.Http->URL = FixtureUrl("/r?size=10");
        ASSERT_TRUE(http.Http->Start());
        // The user-interface thread stands still, sent messages included, until the worker has
        // closed its handles at the end of its work and waits to hand its completion over.
        for (int waited = 0; !handlesClosed && waited < 10000; waited += 10)
            Sleep(10);
        Sleep(200);
        ASSERT_TRUE(handlesClosed);
        EXPECT_TRUE(http.Http->Busy());
        if (c.action == AbortIt) {
            http.Http->Abort();
        } else if (c.action == StartAgain) {
            EXPECT_FALSE(http.Http->Start());
        } else {
            delete http.Http;
            http.Http = nullptr;
        }
        PumpFor(300);
        EXPECT_EQ(http.Events, c.events);
        if (http.Http != nullptr) {
            EXPECT_FALSE(http.Http->Busy());
        }
    }
}

TEST(TransferAbort, AbortFromInsideEventsOfTheWork)
{
    TRecordedHTTP http;
    http.Http->OnHeaderInfo = [&http](TComponent*, const std::string&, const std::string&, const std::string&,
                                      const std::string&, const std::string&, uint64_t, double, double, double,
                                      bool&) {
        http.Add("OnHeaderInfo");
        http.Http->Abort();
    };
    http.Http->URL = FixtureUrl("/r?size=100");
    ASSERT_TRUE(http.Run());
    EXPECT_EQ(http.Events, (TEvents{"OnHeaderInfo", "OnTransferAborted"}));

    http.Http->OnHeaderInfo = nullptr;
    http.Http->OnAuthorizationRequest = [&http](TComponent*, const std::string&, bool& tryAgain) {
        http.Add("OnAuthorizationRequest");
        tryAgain = true;
        http.Http->Abort();
    };
    http.Http->URL = FixtureUrl("/auth?user=u&pass=p");
    ASSERT_TRUE(http.Run());
    PumpFor(200);
    EXPECT_EQ(http.Events, (TEvents{"OnAuthorizationRequest", "OnTransferAborted"}));

    http.Http->URL = FixtureUrl("/r?size=10");
    ASSERT_TRUE(http.Run());
    EXPECT_EQ(http.Events, TEvents{"OnDone"});
}

// The component freed by a handler of its own: the handler runs to its end, nothing follows.
TEST(TransferAbort, FreedFromInsideItsOwnEvents)
{
    const std::string file = TempName("vokaro-freed.bin");
    const struct {
        std::string url;
        std::string freeIn;
        TEvents events;
    } cases[] = {
        {FixtureUrl("/r?size=10"), "OnDone", {"OnDone"}},
        {FixtureUrl("/r?status=404&size=10"), "OnAnyError", {"OnAnyError"}},
        {FixtureUrl("/r?size=10&length=20"), "OnDoneInterrupted", {"OnAnyError", "OnDoneInterrupted"}},
        {FixtureUrl("/r?size=10"), "OnHeaderInfo", {"OnHeaderInfo"}},
        {FixtureUrl("/r?size=10&header=X-Skip:1"), "OnDownloadSkipped", {"OnHeaderInfo", "OnDownloadSkipped"}},
        {FixtureUrl("/r?size=3000"), "OnDownloadProgress", {"OnDownloadProgress"}},
        {FixtureUrl("/auth?user=u&pass=p"), "OnAuthorizationRequest", {"OnAuthorizationRequest"}},
        {FixtureUrl("/stall?head=0&tag=freed"), "OnTransferAborted", {"OnTransferAborted"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.freeIn);
        DeleteFileA(file.c_str());
        TRecordedHTTP http;
        http.AfterEvent = [&http, &c](const std::string& event) {
            if (event == c.freeIn && http.Http != nullptr) {
                delete http.Http;
                http.Http = nullptr;
            }
        };
        http.Http->URL = c.url;
        http.Http->OutputFileName = file;
        http.Http->SetTransferBufferSize(1000);
        if (c.freeIn == "OnHeaderInfo" || c.freeIn == "OnDownloadSkipped")
            http.Http->OnHeaderInfo = [&http](TComponent*, const std::string& raw, const std::string&,
                                              const std::string&, const std::string&, const std::string&, uint64_t,
                                              double, double, double, bool& continueDownload) {
                continueDownload = raw.find("X-Skip") == std::string::npos;
                http.Add("OnHeaderInfo");
            };
        if (c.freeIn == "OnDownloadProgress")
            http.Http->OnDownloadProgress = [&http](TComponent*, const std::string&, uint64_t, uint64_t, uint32_t,
                                                    int32_t, uint8_t, float,
                                                    TStream*) { http.Add("OnDownloadProgress"); };
        http.Http->OnAuthorizationRequest = [&http](TComponent*, const std::string&, bool& tryAgain) {
            tryAgain = true;
            http.Add("OnAuthorizationRequest");
        };
        ASSERT_TRUE(http.Http->Start());
        if (c.freeIn == "OnTransferAborted") {
            ASSERT_TRUE(RequestArrived("tag=freed"));
            http.Http->Abort();
        }
        EXPECT_TRUE(PumpUntil([&http] { return http.Http == nullptr; }));
        PumpFor(300);
        EXPECT_EQ(http.Events, c.events);
    }
    ReleaseFixtureStalls();
    DeleteFileA(file.c_str());
}

} // namespace
