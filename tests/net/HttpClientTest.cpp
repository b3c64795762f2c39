// The socket HTTP client against the fixture server, driven by this thread's message loop.

#include <gtest/gtest.h>

#include <winsock2.h>

#include <memory>

#include "FixtureServer.h"
#include "HttpClient.h"
#include "MessagePump.h"

namespace {
struct TOutcome {
    bool Done = false;
    int Calls = 0;
    int ErrorCode = -1;
};

// A client that records its completion into an outcome.
std::unique_ptr<THttpClient> StartGet(const std::string& url, TStream* sink, TOutcome& outcome)
{
    auto client = std::make_unique<THttpClient>(nullptr);
    client->URL = url;
    client->RcvdStream = sink;
    client->OnRequestDone = [&outcome](TComponent*, THttpRequest rqType, int errCode) {
        EXPECT_EQ(rqType, httpGET);
        outcome.Done = true;
        outcome.Calls += 1;
        outcome.ErrorCode = errCode;
    };
    client->GetASync();
    return client;
}

void RunUntilDone(const TOutcome& outcome)
{
    ASSERT_TRUE(PumpUntil([&] { return outcome.Done; }));
    // A second completion would arrive now.
    PumpFor(100);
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
    for (const TCase& c : cases) {
        TMemoryStream body;
        TOutcome outcome;
        const auto client = StartGet(FixtureUrl(c.path), &body, outcome);
        EXPECT_TRUE(client->Busy());
        RunUntilDone(outcome);
        EXPECT_EQ(outcome.ErrorCode, 0) << c.path;
        EXPECT_EQ(client->StatusCode(), c.status) << c.path;
        EXPECT_FALSE(client->Busy());
        if (std::string(c.path).rfind("/r?", 0) == 0)
            EXPECT_EQ(body.Bytes(), PatternBytes(0, c.size)) << c.path;
        else
            EXPECT_EQ(body.Bytes().size(), c.size) << c.path;
    }
}

TEST(HttpClient, SendsAPlainHttp10Request)
{
    ResetFixtureRequests();
    TOutcome outcome;
    const auto client = StartGet(FixtureUrl("/r?text=x"), nullptr, outcome);
    RunUntilDone(outcome);
    const std::string port = FixtureUrl("").substr(FixtureUrl("").rfind(':') + 1);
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
    for (int count : {1, 5}) {
        ResetFixtureRequests();
        TMemoryStream body;
        TOutcome outcome;
        const auto client = StartGet(FixtureUrl("/redirect?count=" + std::to_string(count) + "&to=/r%3Ftext%3Dend"),
                                     &body, outcome);
        RunUntilDone(outcome);
        EXPECT_EQ(outcome.ErrorCode, 0) << count;
        EXPECT_EQ(client->StatusCode(), 200) << count;
        EXPECT_EQ(std::string(body.Bytes().begin(), body.Bytes().end()), "end") << count;
    }
}

TEST(HttpClient, StopsAtTheSixthRedirection)
{
    ResetFixtureRequests();
    TMemoryStream body;
    TOutcome outcome;
    const auto client = StartGet(FixtureUrl("/redirect?count=6&to=/r%3Ftext%3Dend"), &body, outcome);
    RunUntilDone(outcome);
    EXPECT_EQ(outcome.ErrorCode, httperrTooManyRedirects);
    EXPECT_EQ(client->StatusCode(), 302);
    EXPECT_TRUE(body.Bytes().empty());
    // The first request and five redirections; the sixth Location is not followed.
    const std::string requests = FixtureRequests();
    size_t count = 0;
    for (size_t at = requests.find("GET "); at != std::string::npos; at = requests.find("GET ", at + 1))
        ++count;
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
    };
    for (const TCase& c : cases) {
        TOutcome outcome;
        const auto client = StartGet(c.url, nullptr, outcome);
        // Never from inside GetASync.
        EXPECT_FALSE(outcome.Done) << c.url;
        RunUntilDone(outcome);
        EXPECT_EQ(outcome.ErrorCode, c.error) << c.url;
    }
}

TEST(HttpClient, AbortAndFreeEndARequestSilently)
{
    TOutcome aborted;
    const auto client = StartGet(FixtureUrl("/r?hang=1"), nullptr, aborted);
    PumpFor(200);
    client->Abort();
    EXPECT_FALSE(client->Busy());

    TOutcome freed;
    auto hanging = StartGet(FixtureUrl("/r?hang=1"), nullptr, freed);
    PumpFor(200);
    hanging.reset();
    PumpFor(300);
    EXPECT_EQ(aborted.Calls, 0);
    EXPECT_EQ(freed.Calls, 0);

    // The aborted client can run the next request.
    TOutcome next;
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
    THttpClient* client = new THttpClient(nullptr);
    client->URL = FixtureUrl("/r?size=10");
    client->OnRequestDone = [&](TComponent* sender, THttpRequest, int errCode) {
        outcome.Done = true;
        outcome.Calls += 1;
        outcome.ErrorCode = errCode;
        delete sender;
    };
    client->GetASync();
    RunUntilDone(outcome);
    EXPECT_EQ(outcome.ErrorCode, 0);
}
