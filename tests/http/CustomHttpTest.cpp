/*
 * Runs TupCustomHTTP against a local fixture server through the TRecordedHTTP helper, whose Run
 * starts a transfer and pumps messages until it ends, recording the event names in order together
 * with the stream, body, position and byte counts it was handed. Each test sets the component's
 * properties, runs it, and compares the recorded events, the body bytes, the output file on disk
 * and the raw request text the fixture captured between ResetFixtureRequests and FixtureRequests.
 * Tests that call Start themselves pump messages with PumpUntil or PumpFor so the transfer can
 * advance and its events arrive. Tests whose fixture paths hold connections open call
 * ReleaseFixtureStalls at the end.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "FileStream.h"
#include "FixtureServer.h"
#include "Handle.h"
#include "MessagePump.h"
#include "RecordedHttp.h"

namespace {

TEST(CustomHTTP, OutcomeTable)
{
    const std::string file = TempName("vokaro-http-out.bin");
    // One row per address: whether an output file name is set, the events expected in order,
    // whether a stream reaches the handler, the body size it must hold, and whether the file must
    // still exist afterwards.
    const struct {
        std::string url;
        bool toFile;
        TEvents events;
        bool streamGiven;
        size_t bodySize;
        bool fileKept;
    } cases[] = {
        {FixtureUrl("/r?size=5000"), false, {"OnDone"}, true, 5000, false},
        {FixtureUrl("/r?size=70000"), true, {"OnDone"}, false, 0, true},
        // Without an announced length the body goes to memory whatever the file name says.
        {FixtureUrl("/r?size=3000&length=none"), true, {"OnDone"}, true, 3000, false},
        {FixtureUrl("/r?size=1000&length=2000&cut=500"), true, {"OnAnyError", "OnDoneInterrupted"}, false, 0, false},
        {FixtureUrl("/r?size=1000&length=600"), false, {"OnAnyError", "OnDoneInterrupted"}, false, 0, false},
        {FixtureUrl("/r?status=404&size=100"), true, {"OnAnyError", "OnHTTPError 404"}, true, 100, false},
        {FixtureUrl("/r?status=500&size=10"), false, {"OnAnyError", "OnHTTPError 500"}, true, 10, false},
        {FixtureUrl("/auth?user=u&pass=p"), false, {"OnAnyError", "OnHTTPError 401"}, true, 23, false},
        {ClosedPortUrl("/r?size=10"), true, {"OnAnyError", "OnConnectionFailed"}, false, 0, false},
        {FixtureUrl("/r?size=10").substr(7), false, {"OnDone"}, true, 10, false},
        {FixtureUrl("/redirect?count=2&to=/r%3Fsize%3D20"), false, {"OnDone"}, true, 20, false},
    };
    // Every row shares one file name, so each row starts by deleting it; otherwise a file left by
    // an earlier row would make the final FileExists check meaningless.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        DeleteFileA(file.c_str());
        TRecordedHTTP http;
        http.Http->URL = c.url;
        http.Http->OutputFileName = c.toFile ? file : "";
        ASSERT_TRUE(http.Run());
        EXPECT_EQ(http.Events, c.events);
        // A transfer cut short or never connected makes no promise about handing over a stream, so
        // that flag is checked only for the other outcomes.
        if (c.events.back() != "OnDoneInterrupted" && c.events.back() != "OnConnectionFailed") {
            EXPECT_EQ(http.StreamGiven, c.streamGiven);
        }
        // A handed-over stream must be rewound to position 0 and hold exactly bodySize bytes; its
        // content is compared with the fixture pattern only when the transfer ended cleanly with
        // OnDone.
        if (c.streamGiven) {
            EXPECT_EQ(http.Position, 0);
            EXPECT_EQ(http.Body.size(), c.bodySize);
            if (c.events == TEvents{"OnDone"}) {
                EXPECT_EQ(http.Body, PatternBytes(0, c.bodySize));
            }
        }
        // Only the 70000-byte row that writes to a file keeps it; every other row that names a
        // file (error page, unannounced length, cut body, failed connection) must leave none
        // behind.
        EXPECT_EQ(FileExists(file), c.fileKept);
        if (c.fileKept) {
            EXPECT_EQ(FileBytes(file), PatternBytes(0, 70000));
            EXPECT_EQ(http.BytesRead, 70000u);
        }
    }
    DeleteFileA(file.c_str());
}

TEST(CustomHTTP, ErrorPageGoesToTheFileWhichIsDeletedAfterwards)
{
    const std::string file = TempName("vokaro-http-404.bin");
    TRecordedHTTP http;
    http.Http->URL = FixtureUrl("/r?status=404&size=300");
    http.Http->OutputFileName = file;
    bool existedDuringHandler = false;
    auto record = http.Http->OnHTTPError;
    // The recorder's own OnHTTPError is saved first and called from the wrapper, so the event is
    // still recorded while the wrapper checks that the error page is on disk at the moment the
    // handler runs.
    http.Http->OnHTTPError = [&](TComponent* sender, int32_t status, TStream* stream) {
        existedDuringHandler = FileExists(file);
        record(sender, status, stream);
    };
    ASSERT_TRUE(http.Run());
    EXPECT_EQ(http.Events, (TEvents{"OnAnyError", "OnHTTPError 404"}));
    EXPECT_TRUE(existedDuringHandler);
    // Proves the error body was written to the file and handed over from there, even though the
    // file is gone once the transfer finishes.
    EXPECT_TRUE(http.ErrorOutputWasFile);
    EXPECT_EQ(http.Position, 0);
    EXPECT_EQ(http.Body, PatternBytes(0, 300));
    EXPECT_FALSE(FileExists(file));
}

TEST(CustomHTTP, HiddenOutputFileAndUncreatableFile)
{
    const std::string file = TempName("vokaro-http-hidden.bin");
    TRecordedHTTP http;
    http.Http->URL = FixtureUrl("/r?size=10");
    http.Http->OutputFileName = file;
    // HideOutputFile asks for the file to be created hidden; the file is made normal again before
    // deletion, since a hidden file may not be removable otherwise.
    http.Http->HideOutputFile = true;
    ASSERT_TRUE(http.Run());
    EXPECT_EQ(http.Events, TEvents{"OnDone"});
    // Wine keeps the hidden attribute but drops the temporary one.
    EXPECT_NE(GetFileAttributesA(file.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
    SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(file.c_str());

    // The same component is reused with a path inside a directory that does not exist: the file
    // cannot be created, and the only event is OnAnyError, with no OnDone or HTTP error.
    http.Http->OutputFileName = TempName("no-such-directory\\out.bin");
    ASSERT_TRUE(http.Run());
    EXPECT_EQ(http.Events, TEvents{"OnAnyError"});
}

TEST(CustomHTTP, OutputFileIsExclusiveWhileTheTransferRuns)
{
    const std::string file = TempName("vokaro-http-exclusive.bin");
    DeleteFileA(file.c_str());
    TRecordedHTTP http;
    // A 100000-byte body sent in 1000-byte chunks every 50 ms lasts several seconds, leaving time
    // to probe the file while it is still open.
    http.Http->URL = FixtureUrl("/r?size=100000&chunk=1000&chunk_delay_ms=50");
    http.Http->OutputFileName = file;
    ASSERT_TRUE(http.Http->Start());
    // The file is only probed once the transfer has created it; opening earlier would fail with
    // file-not-found rather than a sharing violation.
    ASSERT_TRUE(PumpUntil([&] { return FileExists(file); }));
    // Asks for every share flag, so any refusal can come only from the share mode the transfer
    // chose when it opened the file.
    const auto openOther = [&file](DWORD access) {
        return TScopedHandle(CreateFileA(file.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    };
    const DWORD accesses[] = {GENERIC_WRITE, GENERIC_READ};
    for (const DWORD access : accesses) {
        const TScopedHandle other = openOther(access);
        // The error code is read at once, before anything else can overwrite it; both write and
        // read access must be refused with ERROR_SHARING_VIOLATION.
        const DWORD error = GetLastError();
        EXPECT_FALSE(other.IsValid()) << access;
        EXPECT_EQ(error, static_cast<DWORD>(ERROR_SHARING_VIOLATION)) << access;
    }
    // After Abort the transfer's handle is closed, so the same probe now succeeds and the file can
    // be deleted.
    http.Http->Abort();
    EXPECT_TRUE(openOther(GENERIC_WRITE).IsValid()) << "the file is free once the transfer has ended";
    EXPECT_TRUE(DeleteFileA(file.c_str()));
}

TEST(CustomHTTP, HeaderInfoAndSkippedDownload)
{
    const std::string file = TempName("vokaro-http-skip.bin");
    DeleteFileA(file.c_str());
    TRecordedHTTP http;
    // The fixture adds the listed headers to its answer; spaces in the Last-Modified date are
    // percent-encoded so the address stays valid.
    http.Http->URL = FixtureUrl("/r?size=100&header=Content-Type:text/plain&header=Content-Language:zh"
                                "&header=Last-Modified:Sun,%2006%20Nov%201994%2008:49:37%20GMT");
    http.Http->OutputFileName = file;
    std::string rawHeaders, contentType, language;
    uint64_t fileSize = 0;
    double lastModified = 0;
    bool proceed = false;
    http.Http->OnHeaderInfo = [&](TComponent*, const std::string& raw, const std::string& type,
                                  const std::string& lang, const std::string&, const std::string&, uint64_t size,
                                  double, double modified, double, bool& continueDownload) {
        http.Add("OnHeaderInfo");
        rawHeaders = raw;
        contentType = type;
        language = lang;
        fileSize = size;
        lastModified = modified;
        // The handler chooses whether to continue; with proceed false the body is never fetched,
        // OnDownloadSkipped follows, and no output file is created.
        continueDownload = proceed;
    };
    ASSERT_TRUE(http.Run());
    EXPECT_EQ(http.Events, (TEvents{"OnHeaderInfo", "OnDownloadSkipped"}));
    EXPECT_FALSE(FileExists(file));
    // rfind with position 0 only matches at the start, so this checks that the raw headers begin
    // with the status line.
    EXPECT_EQ(rawHeaders.rfind("HTTP/1.0 200 OK\r\n", 0), 0u) << rawHeaders;
    EXPECT_EQ(contentType, "text/plain");
    EXPECT_EQ(language, "zh");
    EXPECT_EQ(fileSize, 100u);
    // The parsed Last-Modified value is compared with a tolerance of one, so rounding or time-zone
    // conversion of the date does not fail the test.
    EXPECT_NEAR(lastModified, 34644.0, 1.0);

    // Second run on the same component and file: with the handler now allowing it, the download
    // completes and the file holds all 100 bytes.
    proceed = true;
    ASSERT_TRUE(http.Run());
    EXPECT_EQ(http.Events, (TEvents{"OnHeaderInfo", "OnDone"}));
    EXPECT_EQ(FileBytes(file), PatternBytes(0, 100));
    DeleteFileA(file.c_str());
}

TEST(CustomHTTP, ProgressFigures)
{
    TRecordedHTTP http;
    // The setter raises a size below the lower bound: asking for 1 yields 255, so the 1000-byte
    // body below arrives in at least four pieces.
    http.Http->SetTransferBufferSize(1);
    EXPECT_EQ(http.Http->TransferBufferSize(), 255u);
    struct TReport {
        uint64_t fileSize, bytesRead;
        uint32_t elapsed;
        int32_t left;
        uint8_t percents;
        int64_t position;
    };
    std::vector<TReport> reports;
    http.Http->OnDownloadProgress = [&](TComponent*, const std::string&, uint64_t fileSize, uint64_t bytesRead,
                                        uint32_t elapsed, int32_t left, uint8_t percents, float, TStream* stream) {
        // Position is taken from the stream inside the handler, to check that it always equals
        // bytesRead, meaning reports describe data that is already written.
        reports.push_back({fileSize, bytesRead, elapsed, left, percents, stream->Position()});
    };
    http.Http->URL = FixtureUrl("/r?size=1000");
    ASSERT_TRUE(http.Run());
    EXPECT_EQ(http.Events, TEvents{"OnDone"});
    // At 255 bytes per read, 1000 bytes take four reads (255, 510, 765, 1000), hence at least four
    // reports.
    ASSERT_GE(reports.size(), 4u);
    EXPECT_EQ(reports.back().bytesRead, 1000u);
    EXPECT_EQ(reports.back().percents, 100);
    for (const TReport& r : reports) {
        // The subtraction is unsigned, so a report whose bytesRead fell below the first one would
        // wrap to a huge value and fail this bound; together with the final 1000 this keeps every
        // report between the first figure and the total.
        EXPECT_LE(r.bytesRead - (reports.front().bytesRead), 1000u);
        EXPECT_EQ(r.position, r.bytesRead);
        EXPECT_EQ(r.fileSize, 1000u);
    }

    // A fast body is reported as its percentage moves, not after each of its 3922 chunks; the
    // last report holds the whole body.
    reports.clear();
    http.Http->URL = FixtureUrl("/r?size=1000000");
    ASSERT_TRUE(http.Run());
    // Far fewer reports than reads prove that reports are grouped while the percentage stays the
    // same.
    EXPECT_LT(reports.size(), 1000u);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back().bytesRead, 1000000u);
    EXPECT_EQ(reports.back().percents, 100);

    // No announced length: no percentage, and the time left is minus the time gone. The last
    // chunk (90 bytes, right after the one before it) is reported all the same.
    reports.clear();
    http.Http->URL = FixtureUrl("/r?size=600&length=none&chunk=300&chunk_delay_ms=1100");
    ASSERT_TRUE(http.Run());
    ASSERT_FALSE(reports.empty());
    EXPECT_GE(reports.back().elapsed, 1u);
    EXPECT_EQ(reports.back().bytesRead, 600u);
    for (const TReport& r : reports) {
        EXPECT_EQ(r.percents, 0);
        // With no length there is no estimate, so time left is reported as minus the elapsed
        // seconds, for example -1 after one second.
        EXPECT_EQ(r.left, -static_cast<int32_t>(r.elapsed));
    }
}

TEST(CustomHTTP, RangeHeaderAndPartialAnswer)
{
    TRecordedHTTP http;
    http.Http->URL = FixtureUrl("/r?status=206&size=10");
    // StartRange alone produces an open-ended range header, bytes=100- with no end value.
    http.Http->Range.StartRange = 100;
    http.Http->RequestHeaders = {"X-One: 1", "X-Two: 2"};
    ResetFixtureRequests();
    ASSERT_TRUE(http.Run());
    // A 206 answer is not taken as success: it raises OnAnyError and OnHTTPError 206, even though
    // a range was requested.
    EXPECT_EQ(http.Events, (TEvents{"OnAnyError", "OnHTTPError 206"}));
    const std::string requests = FixtureRequests();
    // The extra RequestHeaders must reach the wire in the order given and next to each other.
    EXPECT_NE(requests.find("\r\nRANGE: bytes=100-\r\n"), std::string::npos) << requests;
    EXPECT_NE(requests.find("\r\nX-One: 1\r\nX-Two: 2\r\n"), std::string::npos) << requests;
    EXPECT_NE(requests.find("User-Agent: Vokaro HTTP transfer\r\n"), std::string::npos) << requests;
}

TEST(CustomHTTP, PostSendsTheFormData)
{
    TRecordedHTTP http;
    http.Http->URL = FixtureUrl("/r?size=5");
    // Setting PostData turns the request into a POST with a form-encoded content type; Referer is
    // sent as a header of its own.
    http.Http->PostData = "a=1&b=2";
    http.Http->Referer = "http://referer.example/";
    ResetFixtureRequests();
    ASSERT_TRUE(http.Run());
    EXPECT_EQ(http.Events, TEvents{"OnDone"});
    const std::string requests = FixtureRequests();
    EXPECT_EQ(requests.rfind("POST /r?size=5 ", 0), 0u) << requests;
    EXPECT_NE(requests.find("Content-Type: application/x-www-form-urlencoded\r\n"), std::string::npos);
    EXPECT_NE(requests.find("Referer: http://referer.example/\r\n"), std::string::npos);
}


TEST(CustomHTTP, AuthorizationRetriesWithTheCredentialsGiven)
{
    TRecordedHTTP http;
    // Credentials of this test only: Wine sends the last ones a host accepted with every later
    // request to it.
    http.Http->URL = FixtureUrl("/auth?user=retry&pass=right&realm=Members&size=40");
    std::vector<std::string> realms;
    // tryAgain arrives false on every call; the handler sets new credentials and asks for a retry
    // while it has been called fewer than three times.
    http.Http->OnAuthorizationRequest = [&](TComponent*, const std::string& realm, bool& tryAgain) {
        EXPECT_FALSE(tryAgain);
        realms.push_back(realm);
        // The first answer is wrong, the second right.
        http.Http->HTTPUsername = "retry";
        http.Http->HTTPPassword = realms.size() == 1 ? "wrong" : "right";
        tryAgain = realms.size() < 3;
    };
    ResetFixtureRequests();
    ASSERT_TRUE(http.Run());
    const std::string requests = FixtureRequests();
    // Only two calls happen: the wrong password brings a second challenge, and the right one is
    // accepted, so the third try is never needed.
    EXPECT_EQ(http.Events, TEvents{"OnDone"}) << requests;
    EXPECT_EQ(http.Body, PatternBytes(0, 40));
    EXPECT_EQ(realms, (std::vector<std::string>{"Members", "Members"}));
    // Both Authorization headers, from the rejected attempt and the accepted one, must appear in
    // the captured requests.
    EXPECT_NE(requests.find("Authorization: Basic cmV0cnk6d3Jvbmc=\r\n"), std::string::npos) << requests;
    EXPECT_NE(requests.find("Authorization: Basic cmV0cnk6cmlnaHQ=\r\n"), std::string::npos) << requests;
}

TEST(CustomHTTP, AHandlerThatGivesUpLeavesTheHttpError)
{
    TRecordedHTTP http;
    std::vector<std::string> realms;
    // The handler never sets tryAgain, so after one call the 401 stands as an HTTP error.
    http.Http->OnAuthorizationRequest = [&](TComponent*, const std::string& realm, bool&) { realms.push_back(realm); };
    http.Http->URL = FixtureUrl("/auth?user=x&pass=y&realm=Other");
    ASSERT_TRUE(http.Run());
    EXPECT_EQ(http.Events, (TEvents{"OnAnyError", "OnHTTPError 401"}));
    EXPECT_EQ(realms, std::vector<std::string>{"Other"});
}

TEST(CustomHTTP, ProxyAuthenticationThroughTheFixtureProxy)
{
    const std::string fixture = FixtureUrl("");
    TRecordedHTTP http;
    http.Http->Proxy.AccessType = atUseProxy;
    http.Http->Proxy.ProxyServer = "127.0.0.1";
    // The fixture also acts as the proxy: its port is parsed from the text after the last colon of
    // its base address.
    http.Http->Proxy.ProxyPort = std::stoi(fixture.substr(fixture.rfind(':') + 1));
    // An empty bypass list sends every host, far.example included, through the proxy.
    http.Http->Proxy.ProxyBypass = "";
    http.Http->URL = "http://far.example/r?size=30&proxy_user=pu&proxy_pass=pp";
    int asked = 0;
    http.Http->OnProxyAuthenticationRequest = [&](TComponent*, std::string& user, std::string& password,
                                                  bool& tryAgain) {
        ++asked;
        user = "pu";
        password = "pp";
        // The handler fills in both the user and the password and asks again while called fewer
        // than three times; one call is enough here.
        tryAgain = asked < 3;
    };
    ResetFixtureRequests();
    ASSERT_TRUE(http.Run());
    EXPECT_EQ(http.Events, TEvents{"OnDone"});
    EXPECT_EQ(asked, 1);
    // The proxy user name the handler supplied stays on the component after the transfer.
    EXPECT_EQ(http.Http->ProxyUsername, "pu");
    const std::string requests = FixtureRequests();
    // Through a proxy the request line carries the full address, not just the path.
    EXPECT_EQ(requests.rfind("GET http://far.example", 0), 0u) << requests;
    EXPECT_NE(requests.find("Proxy-Authorization: Basic"), std::string::npos) << requests;

    // Without a handler the 407 is an HTTP error.
    http.Http->OnProxyAuthenticationRequest = nullptr;
    // The stored proxy user is cleared as well, so nothing left from the first run can answer the
    // new challenge.
    http.Http->ProxyUsername.clear();
    http.Http->URL = "http://far.example/r?size=30&proxy_user=other&proxy_pass=pp";
    ASSERT_TRUE(http.Run());
    EXPECT_EQ(http.Events, (TEvents{"OnAnyError", "OnHTTPError 407"}));
}

TEST(CustomHTTP, StatusTextsAndRedirectsOnTheWorker)
{
    TRecordedHTTP http;
    // Status and redirect handlers run on the worker while the test thread reads the vectors, so
    // every access takes the mutex.
    std::mutex lock;
    std::vector<std::string> texts, redirects;
    std::atomic<bool> onMainThread{false};
    const DWORD mainThread = GetCurrentThreadId();
    http.Http->OnStatusChange = [&](TComponent*, uint32_t, const std::string& text) {
        const std::lock_guard<std::mutex> guard(lock);
        // Sticky: once any status callback has run on the test thread the flag stays true; the
        // test needs it false.
        onMainThread = onMainThread || GetCurrentThreadId() == mainThread;
        texts.push_back(text);
    };
    http.Http->OnRedirected = [&](TComponent*, const std::string& url) {
        const std::lock_guard<std::mutex> guard(lock);
        redirects.push_back(url);
    };
    http.Http->URL = FixtureUrl("/redirect?count=1&to=/r%3Fsize%3D5");
    ASSERT_TRUE(http.Run());
    EXPECT_EQ(http.Events, TEvents{"OnDone"});
    const std::lock_guard<std::mutex> guard(lock);
    EXPECT_FALSE(onMainThread);
    // Every stage of a redirected request, its end included: the worker closes its own handles.
    // (Wine reports the name lookup only the first time in a process; the texts not listed
    // belong to asynchronous requests.)
    for (const char* text : {"Connecting to server", "Connected", "Handle created",
                             "Sending Request", "Request sent", "Receiving response", "Response received",
                             "Redirect", "Closing connection", "Connection closed", "Handle closing"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
    ASSERT_EQ(redirects.size(), 1u);
    // The reported redirect target carries the final path and query of the chain.
    EXPECT_NE(redirects[0].find("/r?size=5"), std::string::npos) << redirects[0];
}

TEST(CustomHTTP, AStatusHandlerThatRaisesStopsNothing)
{
    TRecordedHTTP http;
    std::atomic<int> raised{0};
    // Every status callback throws; the transfer must still finish with OnDone, and the counter
    // proves the handler was actually called.
    http.Http->OnStatusChange = [&raised](TComponent*, uint32_t, const std::string&) {
        ++raised;
        throw std::runtime_error("in the status handler");
    };
    http.Http->URL = FixtureUrl("/r?size=10");
    ASSERT_TRUE(http.Run());
    EXPECT_EQ(http.Events, TEvents{"OnDone"});
    EXPECT_GT(raised.load(), 0);
}

TEST(CustomHTTP, FileScheme)
{
    const std::string path = TempName("vokaro-local.bin");
    {
        TFileStream stream(path, TFileMode::Create);
        const auto bytes = PatternBytes(0, 9000);
        stream.Write(bytes.data(), static_cast<int64_t>(bytes.size()));
    }
    std::string url = "file:///" + path;
    for (char& c : url)
        if (c == '\\')
            c = '/';
    TRecordedHTTP http;
    http.Http->URL = url;
    ASSERT_TRUE(http.Run());
    EXPECT_EQ(http.Events, TEvents{"OnDone"});
    EXPECT_EQ(http.Body, PatternBytes(0, 9000));
    // A successful file read reports status 200, as an HTTP answer would.
    EXPECT_EQ(http.Http->StatusCode(), 200);

    DeleteFileA(path.c_str());
    // With the file removed the same address yields a 404 HTTP error.
    ASSERT_TRUE(http.Run());
    EXPECT_EQ(http.Events, (TEvents{"OnAnyError", "OnHTTPError 404"}));
}

TEST(CustomHTTP, AbortIdleAndDuringASlowBody)
{
    TRecordedHTTP http;
    // Aborting with no transfer running is a no-op: after 50 ms of pumping no event has been
    // recorded.
    http.Http->Abort();
    PumpFor(50);
    EXPECT_TRUE(http.Events.empty());

    const std::string file = TempName("vokaro-http-abort.bin");
    http.Http->URL = FixtureUrl("/r?size=100000&chunk=1000&chunk_delay_ms=50");
    http.Http->OutputFileName = file;
    ASSERT_TRUE(http.Http->Start());
    // A second Start while the first transfer runs is refused with false and leaves the first one
    // alone.
    EXPECT_FALSE(http.Http->Start());
    ASSERT_TRUE(PumpUntil([&] { return FileExists(file); }));
    PumpFor(200);
    const DWORD before = GetTickCount();
    http.Http->Abort();
    // Abort must return within two seconds even though the body would take much longer, and
    // OnTransferAborted is already recorded when it returns, with no pumping in between.
    EXPECT_LT(GetTickCount() - before, 2000u);
    EXPECT_EQ(http.Events, TEvents{"OnTransferAborted"});
    EXPECT_FALSE(http.Http->Busy());
    // The file is closed, not deleted.
    EXPECT_TRUE(FileExists(file));
    EXPECT_TRUE(DeleteFileA(file.c_str()));

    // A new transfer starts at once; the aborted one raises nothing more.
    http.Http->OutputFileName.clear();
    http.Http->URL = FixtureUrl("/r?size=10");
    ASSERT_TRUE(http.Run());
    EXPECT_EQ(http.Events, TEvents{"OnDone"});
    // Pumping on after the new transfer catches any late event from the aborted one; none arrives.
    PumpFor(300);
    EXPECT_EQ(http.Events, TEvents{"OnDone"});
}

TEST(CustomHTTP, AbortInsideAnEventOfTheWork)
{
    TRecordedHTTP http;
    http.Http->URL = FixtureUrl("/r?size=50000");
    // 1000-byte reads over 50000 bytes give many progress reports, so the second one comes long
    // before the end.
    http.Http->SetTransferBufferSize(1000);
    int progress = 0;
    http.Http->OnDownloadProgress = [&](TComponent*, const std::string&, uint64_t, uint64_t, uint32_t, int32_t,
                                        uint8_t, float, TStream*) {
        // Abort is called from inside the second progress report; no later report follows and the
        // transfer ends with OnTransferAborted alone.
        if (++progress == 2)
            http.Http->Abort();
    };
    ASSERT_TRUE(http.Http->Start());
    ASSERT_TRUE(PumpUntil([&] { return !http.Events.empty(); }));
    PumpFor(300);
    EXPECT_EQ(http.Events, TEvents{"OnTransferAborted"});
    EXPECT_EQ(progress, 2);
}

TEST(CustomHTTP, StartInsideOnDoneChainsTheNextTransfer)
{
    TRecordedHTTP http;
    std::vector<std::vector<uint8_t>> bodies;
    // This replaces the recorder's OnDone, so the bodies are collected here instead of in Events.
    http.Http->OnDone = [&](TComponent*, const std::string&, uint64_t, TStream* stream) {
        bodies.push_back(StreamBytes(stream));
        if (bodies.size() < 3) {
            // Each finished transfer starts the next one from inside OnDone, with 20 and then 30
            // bytes; Start must accept this although the previous transfer is still finishing.
            http.Http->URL = FixtureUrl("/r?size=" + std::to_string(10 * (bodies.size() + 1)));
            EXPECT_TRUE(http.Http->Start());
        }
    };
    http.Http->URL = FixtureUrl("/r?size=10");
    ASSERT_TRUE(http.Http->Start());
    ASSERT_TRUE(PumpUntil([&] { return bodies.size() == 3; }));
    // Extra pumping proves the chain stops at three and the component is idle afterwards.
    PumpFor(200);
    ASSERT_EQ(bodies.size(), 3u);
    EXPECT_EQ(bodies[2], PatternBytes(0, 30));
    EXPECT_FALSE(http.Http->Busy());
}

TEST(CustomHTTP, OwnerFreedDuringARunRaisesNothingMore)
{
    int events = 0;
    {
        TComponent owner(nullptr);
        // The component is created with new and given to the owner, which destroys it when the
        // block ends while the slow body is still arriving.
        auto* http = new TupCustomHTTP(&owner);
        http->URL = FixtureUrl("/r?size=100000&chunk=1000&chunk_delay_ms=50");
        http->OnDone = [&](TComponent*, const std::string&, uint64_t, TStream*) { ++events; };
        http->OnAnyError = [&](TComponent*) { ++events; };
        http->OnTransferAborted = [&](TComponent*) { ++events; };
        http->OnDownloadProgress = [&](TComponent*, const std::string&, uint64_t, uint64_t, uint32_t, int32_t,
                                       uint8_t, float, TStream*) { ++events; };
        ASSERT_TRUE(http->Start());
        ASSERT_TRUE(PumpUntil([&] { return events > 0; }));
        // The counter is reset just before the owner goes; anything counted afterwards would come
        // from a destroyed component.
        events = 0;
    }
    PumpFor(500);
    EXPECT_EQ(events, 0);
}

} // namespace

namespace {

TEST(CustomHTTP, TimeoutsEndAWaitThatWouldNeverEnd)
{
    // Wine ignores the connect time-out: a connection that is never accepted keeps waiting.
    const struct {
        const char* name;
        std::string url;
        // The rows differ only in the third time-out value; the printout reports the 1000 ms
        // receive time-out as the one that ends the wait.
        TupHTTPTimeouts timeouts;
        TEvents events;
    } cases[] = {
        {"no answer", FixtureUrl("/stall?head=0&tag=timeout"), {0, 1000, 0}, {"OnAnyError", "OnConnectionFailed"}},
        {"stalled body", FixtureUrl("/stall?length=1000&sent=10"), {0, 1000, 1000},
         {"OnAnyError", "OnDoneInterrupted"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TRecordedHTTP http;
        http.Http->URL = c.url;
        http.Http->Timeouts = c.timeouts;
        const DWORD start = GetTickCount();
        ASSERT_TRUE(http.Http->Start());
        // The 30-second cap only guards against a hang; the elapsed time is printed rather than
        // asserted because it depends on the machine.
        EXPECT_TRUE(PumpUntil([&http] { return !http.Events.empty(); }, 30000));
        std::printf("[  timing  ] %s: a receive time-out of 1000 ms ended the transfer after %lu ms\n", c.name,
                    static_cast<unsigned long>(GetTickCount() - start));
        EXPECT_EQ(http.Events, c.events);
    }
    // Stalled connections stay open in the fixture until released here.
    ReleaseFixtureStalls();
}

} // namespace

namespace {

// An error raised by the work (here the transfer buffer cannot be allocated, after the output
// file was created) ends the transfer as a failure, with the file deleted.
TEST(CustomHTTP, AFailureInsideTheWorkIsAFailure)
{
    const std::string file = TempName("vokaro-http-work-fails.bin");
    for (const bool toFile : {true, false}) {
        SCOPED_TRACE(toFile);
        DeleteFileA(file.c_str());
        TRecordedHTTP http;
        http.Http->URL = FixtureUrl("/r?size=5000");
        http.Http->OutputFileName = toFile ? file : "";
        // 0x7FFFFFFF bytes cannot be allocated, so the work fails right after the output file, if
        // any, has been created.
        http.Http->SetTransferBufferSize(0x7FFFFFFF);
        ASSERT_TRUE(http.Run());
        EXPECT_EQ(http.Events, (TEvents{"OnAnyError", "OnDoneInterrupted"}));
        // The failure happens before any read, so no byte is counted, and the file created for the
        // first row must be deleted.
        EXPECT_EQ(http.BytesRead, 0u);
        EXPECT_FALSE(FileExists(file));
    }
}

TEST(CustomHTTP, AnnouncedLengthsPastTwoAndFourGigabytes)
{
    const std::string file = TempName("vokaro-http-huge.bin");
    // One announced length above 2^31 and one above 2^32, each to a file and to memory, to check
    // that the 64-bit size is carried through unchanged.
    for (const uint64_t announced : {UINT64_C(3000000000), UINT64_C(5000000000)}) {
        for (const bool toFile : {true, false}) {
            SCOPED_TRACE(std::to_string(announced) + (toFile ? " to a file" : " to memory"));
            DeleteFileA(file.c_str());
            TRecordedHTTP http;
            http.Http->URL = FixtureUrl("/r?size=1000&length=" + std::to_string(announced));
            http.Http->OutputFileName = toFile ? file : "";
            uint64_t headerSize = 0;
            http.Http->OnHeaderInfo = [&headerSize](TComponent*, const std::string&, const std::string&,
                                                    const std::string&, const std::string&, const std::string&,
                                                    uint64_t fileSize, double, double, double,
                                                    bool&) { headerSize = fileSize; };
            // Starts at 255, a value that cannot be a percentage, so a missing progress report
            // would be caught.
            uint8_t percents = 255;
            http.Http->OnDownloadProgress = [&percents](TComponent*, const std::string&, uint64_t, uint64_t,
                                                        uint32_t, int32_t, uint8_t percentsDone, float,
                                                        TStream*) { percents = percentsDone; };
            ASSERT_TRUE(http.Run());
            // Only 1000 bytes arrive against the announced length, so every combination ends
            // interrupted.
            EXPECT_EQ(http.Events, (TEvents{"OnAnyError", "OnDoneInterrupted"}));
            EXPECT_EQ(headerSize, announced);
            EXPECT_EQ(http.FileSize, announced);
            EXPECT_EQ(http.BytesRead, 1000u);
            // 1000 bytes of three or five billion is under one percent, so the integer percentage
            // stays at 0.
            EXPECT_EQ(percents, 0);
            EXPECT_FALSE(FileExists(file));
        }
    }
}

} // namespace

namespace {

// The rows of the failure table not covered above.
TEST(CustomHTTP, MoreFailures)
{
    TRecordedHTTP http;
    http.Http->OnAuthorizationRequest = [&http](TComponent*, const std::string&, bool& tryAgain) {
        http.Add("OnAuthorizationRequest");
        http.Http->HTTPUsername = "stall";
        http.Http->HTTPPassword = "p";
        // Always asks for a retry with credentials that the stalling path accepts, so the resend
        // is sent and then left unanswered.
        tryAgain = true;
    };
    // The resend gets no answer: its receive time-out fails it. (Wine takes a resend that the
    // server drops for a success that brings the earlier answer again.)
    http.Http->Timeouts.ReceiveTimeout = 1000;
    const struct {
        const char* name;
        std::string url;
        std::vector<std::string> headers;
        TEvents events;
    } cases[] = {
        {"the resend after an authentication retry fails", FixtureUrl("/auth-stall?user=stall&pass=p"), {},
         {"OnAuthorizationRequest", "OnAnyError", "OnHTTPError 401"}},
        {"extra headers refused", FixtureUrl("/r?size=10"), {"no colon in this line"},
         {"OnAnyError", "OnConnectionFailed"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        http.Http->URL = c.url;
        // RequestHeaders stays set on the shared component, so every row assigns it, the first one
        // with an empty list.
        http.Http->RequestHeaders = c.headers;
        ASSERT_TRUE(http.Run());
        EXPECT_EQ(http.Events, c.events);
    }
    ReleaseFixtureStalls();
}

TEST(CustomHTTP, CacheCookiesAndCredentialsInTheAddress)
{
    TRecordedHTTP http;
    // Each call resets the captured requests, runs one transfer that must end in OnDone, and
    // returns the request text the fixture saw.
    const auto requestOf = [&http](const std::string& path) {
        http.Http->URL = FixtureUrl(path);
        ResetFixtureRequests();
        EXPECT_TRUE(http.Run());
        EXPECT_EQ(http.Events, TEvents{"OnDone"});
        return FixtureRequests();
    };
    http.Http->UseCache = false;
    // With UseCache off the request carries a no-cache directive; with it on, none.
    EXPECT_NE(requestOf("/r?size=1").find("no-cache"), std::string::npos);
    http.Http->UseCache = true;
    EXPECT_EQ(requestOf("/r?size=2").find("no-cache"), std::string::npos);

    http.Http->UseCookies = false;
    // A cookie set while UseCookies is off is not stored and is not sent with the next request.
    requestOf("/r?size=3&header=Set-Cookie:%20ignored=1%3B%20path=/");
    EXPECT_EQ(requestOf("/r?size=4").find("ignored=1"), std::string::npos);
    http.Http->UseCookies = true;
    requestOf("/r?size=5&header=Set-Cookie:%20kept=1%3B%20path=/");
    const std::string withCookies = requestOf("/r?size=6");
    EXPECT_NE(withCookies.find("Cookie: kept=1"), std::string::npos) << withCookies;
    // Turning cookies off again stops even an already stored cookie from being sent.
    http.Http->UseCookies = false;
    EXPECT_EQ(requestOf("/r?size=7").find("kept=1"), std::string::npos);

    // The address's own credentials answer the server's challenge; no handler is asked.
    const std::string fixture = FixtureUrl("");
    // Credentials are placed in the address after the scheme prefix, which the substring skips.
    http.Http->URL = "http://u:p@" + fixture.substr(7) + "/auth?user=u&pass=p&size=8";
    ResetFixtureRequests();
    ASSERT_TRUE(http.Run());
    EXPECT_EQ(http.Events, TEvents{"OnDone"});
    EXPECT_EQ(http.Body, PatternBytes(0, 8));
    // The Authorization header must carry the address's own credentials, and the request succeeds
    // without any handler being set.
    EXPECT_NE(FixtureRequests().find("Authorization: Basic dTpw\r\n"), std::string::npos);
}

TEST(CustomHTTP, ProgressFiguresOfAPacedBody)
{
    struct TReport {
        uint64_t bytesRead;
        uint32_t elapsed;
        int32_t left;
        uint8_t percents;
        float rate;
    };
    std::vector<TReport> reports;
    TRecordedHTTP http;
    http.Http->SetTransferBufferSize(1000);
    http.Http->OnDownloadProgress = [&reports](TComponent*, const std::string&, uint64_t fileSize, uint64_t bytesRead,
                                               uint32_t elapsed, int32_t left, uint8_t percents, float rate,
                                               TStream*) {
        EXPECT_EQ(fileSize, 4000u);
        reports.push_back({bytesRead, elapsed, left, percents, rate});
    };
    // A chunk of 1000 bytes every 700 ms: the body takes 2.1 s.
    http.Http->URL = FixtureUrl("/r?size=4000&chunk=1000&chunk_delay_ms=700");
    ASSERT_TRUE(http.Run());
    EXPECT_EQ(http.Events, TEvents{"OnDone"});
    ASSERT_EQ(reports.size(), 4u);
    for (size_t i = 0; i < reports.size(); ++i) {
        const TReport& r = reports[i];
        SCOPED_TRACE(r.bytesRead);
        EXPECT_EQ(r.bytesRead, 1000 * (i + 1));
        EXPECT_EQ(r.percents, 25 * (i + 1));
        // The server paced it: at least 0.7 s per chunk after the first; a loaded machine may add.
        EXPECT_GE(r.elapsed, (700 * i) / 1000);
        EXPECT_LE(r.elapsed, (700 * i) / 1000 + 3);
        const double kilobytes = static_cast<double>(r.bytesRead) / 1024;
        // Rate is kilobytes per second, or the plain kilobytes when no whole second has passed;
        // for example 1000 bytes at 0 s give 0.9765625.
        EXPECT_FLOAT_EQ(r.rate, static_cast<float>(r.elapsed == 0 ? kilobytes : kilobytes / r.elapsed));
        // Time left projects the total time from the share read and subtracts the time spent; for
        // example 2000 bytes after 1 s give round(2 × 1) − 1 = 1, and the last report, with all
        // 4000 bytes, always gives 0.
        EXPECT_EQ(r.left, static_cast<int32_t>(std::nearbyint(4000.0 / static_cast<double>(r.bytesRead) * r.elapsed)) -
                              static_cast<int32_t>(r.elapsed));
    }
    EXPECT_GE(reports.back().elapsed, 2u);
    EXPECT_EQ(reports.back().left, 0);
    // 4000 bytes are about 3.9 KB; after at least two seconds the last rate is at most about 1.95,
    // under 2.
    EXPECT_LT(reports.back().rate, 2.0f);
}

TEST(CustomHTTP, ATransferKeepsTheSettingsItStartedWith)
{
    const std::string file = TempName("vokaro-http-settings.bin");
    const std::string other = TempName("vokaro-http-settings-other.bin");
    DeleteFileA(file.c_str());
    TRecordedHTTP http;
    // A 200 ms delay before the answer leaves time to change the settings while the transfer is
    // already running.
    http.Http->URL = FixtureUrl("/r?size=20&delay_ms=200");
    http.Http->OutputFileName = file;
    ASSERT_TRUE(http.Http->Start());
    http.Http->URL = FixtureUrl("/r?status=404");
    http.Http->OutputFileName = other;
    // Any of these changes would visibly alter the outcome (a 404, another file, a refused
    // header); the transfer must ignore them all and finish with its original settings.
    http.Http->RequestHeaders = {"no colon in this line"};
    ASSERT_TRUE(PumpUntil([&http] { return !http.Http->Busy(); }));
    PumpFor(100);
    EXPECT_EQ(http.Events, TEvents{"OnDone"});
    EXPECT_EQ(FileBytes(file), PatternBytes(0, 20));
    EXPECT_FALSE(FileExists(other));
    DeleteFileA(file.c_str());
}

} // namespace
