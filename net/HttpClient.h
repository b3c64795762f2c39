#pragma once
// An asynchronous HTTP/1.0 GET over sockets, driven by window messages on the calling thread:
// GetASync returns at once, the transfer moves on while the thread runs its message loop, and
// OnRequestDone reports the end from that loop. Every way a request can end, except Abort and
// freeing the client, ends there, with an error code when the answer did not arrive whole; the
// client itself never reports an error any other way. No proxy; redirections are followed up
// to MaxRedirections times.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Component.h"
#include "Stream.h"

enum THttpRequest { httpGET };

// Error codes of OnRequestDone besides the socket library's own (WSAECONNREFUSED, ...).
enum THttpError {
    httperrNone = 0,
    httperrBadUrl = 20001,        // not a plain http address
    httperrBadResponse,           // no valid status line before the connection ended
    httperrTooManyRedirects,      // one more redirection than MaxRedirections allows
    httperrBodyTruncated,         // the connection ended before Content-Length bytes came
    httperrWriteFailed,           // the received-data stream took fewer bytes than given
    httperrBadLength,             // a Content-Length that is not one decimal number
    httperrUnsupportedEncoding,   // a transfer encoding other than identity (chunked, ...)
    httperrTooLarge,              // the body is longer than MaxBodySize
    httperrTimeout,               // nothing happened for InactivityTimeout milliseconds
    httperrFailed                 // the client could not go on (no window, no memory)
};

using THttpRequestDone = std::function<void(TComponent* Sender, THttpRequest RqType, int ErrCode)>;

extern const char* const HttpClientUserAgent;

class TWinsockSession;

class THttpClient : public TComponent {
    VOKARO_CLASS_NAME(THttpClient)
public:
    explicit THttpClient(TComponent* owner);
    // An unfinished request stops without OnRequestDone.
    ~THttpClient() override;

    std::string URL;
    std::string Accept = "*/*";
    std::string Agent = HttpClientUserAgent;
    int MaxRedirections = 5;
    // A request that sees no progress for this long ends with httperrTimeout.
    unsigned InactivityTimeout = 60000;
    // The longest body taken; a longer one ends the request with httperrTooLarge.
    int64_t MaxBodySize = 1024 * 1024;
    // Receives the body of the final answer; not owned.
    TStream* RcvdStream = nullptr;
    // Error code 0: the answer arrived whole; StatusCode tells what it says.
    THttpRequestDone OnRequestDone;

    // Starts a GET of URL, ending any request still running. OnRequestDone never runs from
    // here, except when the platform gives the request no window to be driven by: then it
    // runs at once with httperrFailed.
    void GetASync();
    // Ends a running request at once, without OnRequestDone.
    void Abort();
    bool Busy() const;
    // The status of the last answer, 0 before one arrived.
    int StatusCode() const { return FStatusCode; }

    // Name lookups of freed or aborted requests whose answer the platform has not delivered
    // yet; each is freed when it arrives.
    static size_t AbandonedLookups();

private:
    class TConnection;
    struct TStep;

    void StartConnection(const std::string& url);
    // Where a connection's message left the request; may free the connection.
    void Advance(const TStep& step);
    void Finish(int errorCode);

    // Declared first, so that it ends after the connection.
    std::unique_ptr<TWinsockSession> FWinsock;
    std::unique_ptr<TConnection> FConnection;
    int FStatusCode = 0;
    int FRedirections = 0;
};
