#pragma once
// An asynchronous HTTP/1.0 GET over sockets, driven by window messages on the calling thread:
// GetASync returns at once, the transfer moves on while the thread runs its message loop, and
// OnRequestDone reports the end from that loop. No proxy; redirections are followed up to
// MaxRedirections times.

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
    httperrWriteFailed            // the received-data stream took fewer bytes than given
};

class THttpClient;
using THttpRequestDone = std::function<void(TComponent* Sender, THttpRequest RqType, int ErrCode)>;

extern const char* const HttpClientUserAgent;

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
    // Receives the body of the final answer; not owned.
    TStream* RcvdStream = nullptr;
    // Error code 0: the answer arrived whole; StatusCode tells what it says.
    THttpRequestDone OnRequestDone;

    // Starts a GET of URL, ending any request still running.
    void GetASync();
    // Ends a running request at once, without OnRequestDone.
    void Abort();
    bool Busy() const;
    // The status of the last answer, 0 before one arrived.
    int StatusCode() const { return FStatusCode; }

private:
    class TConnection;
    friend struct THttpClientWindow;

    void StartConnection(const std::string& url);
    // A message of the current connection's window, from the message loop.
    void Dispatch(unsigned message, uintptr_t wParam, intptr_t lParam);
    void Finish(int errorCode);

    bool FWinsockStarted = false;
    std::unique_ptr<TConnection> FConnection;
    int FStatusCode = 0;
    int FRedirections = 0;
};
