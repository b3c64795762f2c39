// The socket HTTP client against the fixture server, driven by this thread's message loop.

#include <gtest/gtest.h>

#include <winsock2.h>

#include <memory>
#include <vector>

#include "FixtureServer.h"
#include "HttpClient.h"
#include "MessagePump.h"

namespace {
// Records what the completion handler saw. Calls counts every run, so a second completion shows
// up. ErrorCode starts at -1, so a handler that never ran can be told apart from a success, which
// reports 0.
struct TOutcome {
    bool Done = false;
    int Calls = 0;
    int ErrorCode = -1;
};

// A client that records its completion into an outcome.
std::unique_ptr<THttpClient> StartGet(const std::string& url, TStream* sink, TOutcome& outcome,
                                      unsigned inactivityTimeout = 60000)
{
    // With a null owner, the returned unique_ptr is the client's only owner.
    auto client = std::make_unique<THttpClient>(nullptr);
    client->URL = url;
    client->InactivityTimeout = inactivityTimeout;
    client->RcvdStream = sink;
    // The handler holds outcome by reference. The tests declare the outcome before the client, so
    // the client is destroyed first.
    client->OnRequestDone = [&outcome](TComponent*, THttpRequest rqType, int errCode) {
        EXPECT_EQ(rqType, httpGET);
        outcome.Done = true;
        outcome.Calls += 1;
        outcome.ErrorCode = errCode;
    };
    // GetASync only starts the request. The handler runs later, from messages dispatched by
    // PumpUntil or PumpFor.
    client->GetASync();
    return client;
}

void RunUntilDone(const TOutcome& outcome, DWORD timeoutMs = 10000)
{
    // An ASSERT in a helper returns only from the helper. After a time-out the calling test goes
    // on, with the failure recorded.
    ASSERT_TRUE(PumpUntil([&] { return outcome.Done; }, timeoutMs));
    // A second completion would arrive now.
    PumpFor(100);
    // The extra 100 ms of pumping gives a duplicate completion the chance to raise Calls above
    // one.
    EXPECT_EQ(outcome.Calls, 1);
}
} // namespace

TEST(HttpClient, GetsTheBodyIntoTheStream)
{
    struct TCase {
        const char* path;
        int status;
        size_t size;
    } cases[] = {
        {"/r?size=70000", 200, 70000},
        {"/r?size=3000&length=none", 200, 3000},
        {"/r?size=5000&chunk=1000&chunk_delay_ms=20", 200, 5000},
        {"/r?status=404&size=100", 404, 100},
        {"/nothing/here", 404, 9},
        {"/r?size=10&length=4", 200, 4},
    };
    // Each case gets a fresh stream, outcome and client. The expected sizes show that the last
    // "/r" case stores only 4 of its 10 bytes, the length the answer declares.
    for (const TCase& c : cases) {
        TMemoryStream body;
        TOutcome outcome;
        const auto client = StartGet(FixtureUrl(c.path), &body, outcome);
        // The client counts as busy as soon as GetASync returns, before any message is pumped.
        EXPECT_TRUE(client->Busy());
        RunUntilDone(outcome);
        // A 404 still completes with error 0. The HTTP status is read from StatusCode, not from
        // the error code.
        EXPECT_EQ(outcome.ErrorCode, 0) << c.path;
        EXPECT_EQ(client->StatusCode(), c.status) << c.path;
        EXPECT_FALSE(client->Busy());
        // rfind with position 0 is a prefix test. Only "/r?" answers carry the pattern body;
        // "/nothing/here" is checked by size alone.
        if (std::string(c.path).rfind("/r?", 0) == 0)
            EXPECT_EQ(body.Bytes(), PatternBytes(0, c.size)) << c.path;
        else
            EXPECT_EQ(body.Bytes().size(), c.size) << c.path;
    }
}

TEST(HttpClient, SendsAPlainHttp10Request)
{
    // Clears the fixture's log, so the comparison sees only this test's request.
    ResetFixtureRequests();
    TOutcome outcome;
    const auto client = StartGet(FixtureUrl("/r?text=x"), nullptr, outcome);
    RunUntilDone(outcome);
    const std::string port = FixtureUrl("").substr(FixtureUrl("").rfind(':') + 1);
    // The whole logged text must match exactly, so an extra header, a changed header order or
    // another protocol version fails the test.
    EXPECT_EQ(FixtureRequests(),
              "GET /r?text=x HTTP/1.0\r\n"
              "Host: 127.0.0.1:" + port + "\r\n"
              "Accept: */*\r\n"
              "User-Agent: Mozilla/4.0 (compatible; MSIE 7.0; Windows NT 5.1; GTB5; Mozilla/4.0 (compatible; "
              "MSIE 6.0; Windows NT 5.1; SV1) ;  VokaroShell 1.0; .NET CLR 2.0.50727; .NET CLR 3.0.04506.648; "
              ".NET CLR 3.5.21022; .NET CLR 1.1.4322)\r\n"
              "\r\n"
              "----\r\n");
}

TEST(HttpClient, FollowsUpToFiveRedirections)
{
    // Counts 1 and 5 are the edges of the accepted range. The target "/r?text=end" is
    // percent-encoded, so it stays a single query parameter of the redirect.
    for (int count : {1, 5}) {
        ResetFixtureRequests();
        TMemoryStream body;
        TOutcome outcome;
        const auto client = StartGet(FixtureUrl("/redirect?count=" + std::to_string(count) + "&to=/r%3Ftext%3Dend"),
                                     &body, outcome);
        RunUntilDone(outcome);
        EXPECT_EQ(outcome.ErrorCode, 0) << count;
        EXPECT_EQ(client->StatusCode(), 200) << count;
        // Only the final answer's body reaches the stream; the redirect answers add nothing to it.
        EXPECT_EQ(std::string(body.Bytes().begin(), body.Bytes().end()), "end") << count;
    }
}

TEST(HttpClient, StopsAtTheSixthRedirection)
{
    ResetFixtureRequests();
    TMemoryStream body;
    TOutcome outcome;
    // Six redirections, one more than the client follows.
    const auto client = StartGet(FixtureUrl("/redirect?count=6&to=/r%3Ftext%3Dend"), &body, outcome);
    RunUntilDone(outcome);
    EXPECT_EQ(outcome.ErrorCode, httperrTooManyRedirects);
    // The client stops on the last redirect answer: its status is kept and no body is stored.
    EXPECT_EQ(client->StatusCode(), 302);
    EXPECT_TRUE(body.Bytes().empty());
    // The first request and five redirections; the sixth Location is not followed.
    const std::string requests = FixtureRequests();
    size_t count = 0;
    // Each search starts one past the previous match, so every "GET " is counted once.
    for (size_t at = requests.find("GET "); at != std::string::npos; at = requests.find("GET ", at + 1))
        ++count;
    // Six requests: the first one plus the five redirections that were followed.
    EXPECT_EQ(count, 6u);
}

TEST(HttpClient, ReportsFailuresThroughTheMessageLoop)
{
    struct TCase {
        std::string url;
        int error;
    } cases[] = {
        {ClosedPortUrl("/r"), WSAECONNREFUSED},
        {"https://127.0.0.1/", httperrBadUrl},
        {FixtureUrl("/r?size=1000&length=2000&cut=500"), httperrBodyTruncated},
        {FixtureUrl("/redirect?count=1&to=ftp://h/"), httperrBadUrl},
        {FixtureUrl("/r?length=none&header=Transfer-Encoding:%20chunked&text=5%0D%0Ahello%0D%0A0%0D%0A%0D%0A"),
         httperrUnsupportedEncoding},
        {FixtureUrl("/r?size=500&length=500,%20500&cut=30"), httperrBadLength},
        {FixtureUrl("/r?size=2000000"), httperrTooLarge},
        {FixtureUrl("/r?size=100000000&length=none"), httperrTooLarge},
    };
    // The errors in the table come from four places. A refused connection passes the socket error
    // through. An https address and an ftp redirect count as bad URLs. An early cut or a chunked
    // body has its own error. Both a declared 2,000,000-byte body and an undeclared
    // 100,000,000-byte body count as too large.
    for (const TCase& c : cases) {
        TMemoryStream body;
        TOutcome outcome;
        const auto client = StartGet(c.url, &body, outcome);
        // Never from inside GetASync.
        EXPECT_FALSE(outcome.Done) << c.url;
        RunUntilDone(outcome);
        EXPECT_EQ(outcome.ErrorCode, c.error) << c.url;
        // Even a failed or oversized answer may leave no more than 1 MiB in the stream.
        EXPECT_LE(body.Bytes().size(), 1024u * 1024u) << c.url;
    }
}

TEST(HttpClient, GivesUpOnlyWhenNothingHappensForTheTimeOut)
{
    // The default time-out is 60000 ms.
    EXPECT_EQ(THttpClient(nullptr).InactivityTimeout, 60000u);
    struct TCase {
        const char* path;
        int error;
    } cases[] = {
        {"/r?hang=1", httperrTimeout},
        {"/r?size=1000&chunk=100&chunk_delay_ms=5000", httperrTimeout},
        // Slow but steady: each piece comes well inside the time-out.
        {"/r?size=1000&chunk=100&chunk_delay_ms=100", httperrNone},
    };
    for (const TCase& c : cases) {
        TMemoryStream body;
        TOutcome outcome;
        // Uses a 700 ms time-out. In the steady case, ten 100 ms gaps take about 1 s in total,
        // more than 700 ms, yet the request succeeds. The limit is therefore on silence, not on
        // the whole request; the 5000 ms gaps do exceed it.
        const auto client = StartGet(FixtureUrl(c.path), &body, outcome, 700);
        // The loop limit is far above the time-out, so the client's own time-out ends the request
        // first.
        RunUntilDone(outcome, 20000);
        EXPECT_EQ(outcome.ErrorCode, c.error) << c.path;
        // The body equals the full 1000-byte pattern exactly when the request succeeded.
        EXPECT_EQ(c.error == 0, body.Bytes() == PatternBytes(0, 1000)) << c.path;
    }
}

TEST(HttpClient, AbortAndFreeEndARequestSilently)
{
    TOutcome aborted;
    const auto client = StartGet(FixtureUrl("/r?hang=1"), nullptr, aborted);
    PumpFor(200);
    // Abort leaves the client idle at once, without a completion call.
    client->Abort();
    EXPECT_FALSE(client->Busy());

    TOutcome freed;
    auto hanging = StartGet(FixtureUrl("/r?hang=1"), nullptr, freed);
    PumpFor(200);
    // Frees the client while its request is still hanging.
    hanging.reset();
    PumpFor(300);
    // Neither ending calls the handler, even after 300 ms more of pumping.
    EXPECT_EQ(aborted.Calls, 0);
    EXPECT_EQ(freed.Calls, 0);

    // The aborted client can run the next request.
    TOutcome next;
    // Replaces the handler that wrote into aborted, so a completion of the new request is counted
    // on its own.
    client->OnRequestDone = [&next](TComponent*, THttpRequest, int errCode) {
        next.Done = true;
        next.Calls += 1;
        next.ErrorCode = errCode;
    };
    client->URL = FixtureUrl("/r?text=again");
    client->GetASync();
    RunUntilDone(next);
    EXPECT_EQ(next.ErrorCode, 0);
    EXPECT_EQ(client->StatusCode(), 200);
}

TEST(HttpClient, AHandlerMayFreeTheClient)
{
    TOutcome outcome;
    // A raw pointer, because the handler deletes the client through sender; a unique_ptr would
    // free it a second time.
    THttpClient* client = new THttpClient(nullptr);
    client->URL = FixtureUrl("/r?size=10");
    client->OnRequestDone = [&](TComponent* sender, THttpRequest, int errCode) {
        outcome.Done = true;
        outcome.Calls += 1;
        outcome.ErrorCode = errCode;
        // The test can pass only if the client survives being deleted inside its own completion
        // call.
        delete sender;
    };
    client->GetASync();
    RunUntilDone(outcome);
    EXPECT_EQ(outcome.ErrorCode, 0);
}

namespace {
// The fixture's address with the host given by name.
std::string FixtureUrlByName(const std::string& path)
{
    const std::string url = FixtureUrl(path);
    return "http://localhost" + url.substr(url.rfind(':'));
}

bool AllHeapsValid()
{
    HANDLE heaps[256];
    // GetProcessHeaps returns the total number of heaps, which can exceed the buffer, so the loop
    // also stops at 256.
    const DWORD count = GetProcessHeaps(256, heaps);
    for (DWORD i = 0; i < count && i < 256; ++i) {
        if (!HeapValidate(heaps[i], 0, nullptr))
            return false;
    }
    // A count of zero means the call failed, so it counts as invalid.
    return count > 0;
}
} // namespace

TEST(HttpClient, LooksUpHostNames)
{
    ResetFixtureRequests();
    TMemoryStream body;
    TOutcome outcome;
    const auto client = StartGet(FixtureUrlByName("/r?text=named"), &body, outcome);
    RunUntilDone(outcome);
    EXPECT_EQ(outcome.ErrorCode, 0);
    EXPECT_EQ(std::string(body.Bytes().begin(), body.Bytes().end()), "named");
    const std::string port = FixtureUrl("").substr(FixtureUrl("").rfind(':') + 1);
    // The Host header carries the name as given, with the port, not the resolved address.
    EXPECT_NE(FixtureRequests().find("\r\nHost: localhost:" + port + "\r\n"), std::string::npos);

    TOutcome unknown;
    // The .invalid name is reserved and never resolves. The time-out is 5000 ms, and the loop
    // allows 20000.
    const auto lost = StartGet("http://no-such-host.invalid/", nullptr, unknown, 5000);
    RunUntilDone(unknown, 20000);
    // Only a nonzero error is required, since the code for a failed lookup may vary.
    EXPECT_NE(unknown.ErrorCode, 0);
}

TEST(HttpClient, LookupsOutliveTheClientsThatGaveThemUp)
{
    // Counts lookups still running for clients that no longer wait for them. It must start at zero
    // for the count checked below to hold.
    ASSERT_EQ(THttpClient::AbandonedLookups(), 0u);
    // Each probe is MAXGETHOSTSTRUCT bytes, the size of the answer buffer of an asynchronous host
    // lookup, filled with one fixed byte.
    const std::vector<char> untouched(MAXGETHOSTSTRUCT, '\x5A');
    // Memory given back by the clients goes to new owners at once; a late answer written into
    // it would show in their bytes.
    std::vector<std::vector<char>> probes;
    TOutcome outcome;
    constexpr size_t Rounds = 40;
    for (size_t i = 0; i < Rounds; ++i) {
        auto client = StartGet(FixtureUrlByName("/r?text=x"), nullptr, outcome);
        // Freed, aborted or started over while the lookup runs: its answer has not been
        // handled yet, since no message was dispatched.
        if (i % 3 == 0)
            client.reset();
        else if (i % 3 == 1)
            client->Abort();
        else
            client->GetASync();
        // Every client is freed by the end of its round; resetting an empty pointer does nothing.
        client.reset();
        // Four probe buffers are allocated right after each free, so they can take over the memory
        // the client gave back.
        for (int k = 0; k < 4; ++k)
            probes.push_back(untouched);
    }
    // The restarted clients were freed at the end of their round, with their second lookup.
    EXPECT_EQ(THttpClient::AbandonedLookups(), Rounds + Rounds / 3);
    // Pumping lets the late answers arrive, and the count falls to zero as each one is handled.
    ASSERT_TRUE(PumpUntil([] { return THttpClient::AbandonedLookups() == 0; }, 30000));
    // Time for any write into a freed buffer to land before the memory is checked.
    PumpFor(500);
    EXPECT_EQ(outcome.Calls, 0);
    size_t overwritten = 0;
    for (const std::vector<char>& probe : probes)
        overwritten += probe != untouched ? 1u : 0u;
    // A changed probe means a late answer was written into memory that a client had already freed.
    EXPECT_EQ(overwritten, 0u);
    // Also checks that the process heaps are still consistent.
    EXPECT_TRUE(AllHeapsValid());
}
