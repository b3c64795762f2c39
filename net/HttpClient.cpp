#include "HttpClient.h"

#include <winsock2.h>
#include <windows.h>

#include "Exceptions.h"
#include "HostLookup.h"
#include "HttpResponseHead.h"
#include "HttpUrl.h"
#include "MessageWindow.h"
#include "SocketHandle.h"
#include "WinsockSession.h"

const char* const HttpClientUserAgent =
    "Mozilla/4.0 (compatible; MSIE 7.0; Windows NT 5.1; GTB5; Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; "
    "SV1) ;  VokaroShell 1.0; .NET CLR 2.0.50727; .NET CLR 3.0.04506.648; .NET CLR 3.5.21022; .NET CLR 1.1.4322)";

namespace {
const UINT WM_SOCKET_EVENT = WM_APP + 2;
const UINT WM_CONNECTION_FAILED = WM_APP + 3;
const UINT_PTR InactivityTimerId = 1;
// A head that has not ended after this many bytes is not an HTTP answer.
const size_t MaxHeadLength = 64 * 1024;

bool IsRedirection(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}
} // namespace

// What the client does after a connection handled one message.
struct THttpClient::TStep {
    enum TKind { Continue, Done, Redirect } Kind = Continue;
    int ErrorCode = 0;
    std::string Url;

    static TStep Finished(int errorCode) { return {Done, errorCode, {}}; }
};

// One connection of a request: name lookup, connect, request, answer. Each redirection gets a
// new one, with a window of its own, so that messages still queued for an old socket (whose
// handle value the platform may already have given to a new one) die with the old window.
class THttpClient::TConnection {
public:
    TConnection(THttpClient& client, bool mayRedirect)
        : FClient(client), FMayRedirect(mayRedirect), FWindow([this](UINT message, WPARAM wParam, LPARAM lParam) {
              return HandleMessage(message, wParam, lParam);
          })
    {
    }

    ~TConnection() { THostLookup::Abandon(std::move(FLookup)); }

    TConnection(const TConnection&) = delete;
    TConnection& operator=(const TConnection&) = delete;

    // Sends the request on its way. A request that cannot start ends all the same through the
    // message loop, never from here.
    void Start(const std::string& url)
    {
        const TStep step = Guarded([&] { return Connected(Begin(url)); });
        if (step.Kind == TStep::Done)
            PostMessageA(FWindow.Handle(), WM_CONNECTION_FAILED, static_cast<WPARAM>(step.ErrorCode), 0);
    }

private:
    // 0, or the error that ends the request.
    int Begin(const std::string& url)
    {
        if (!ParseHttpUrl(url, FUrl))
            return httperrBadUrl;
        FRequest = "GET " + FUrl.Path + " HTTP/1.0\r\n"
                   "Host: " + HttpAuthority(FUrl) + "\r\n"
                   "Accept: " + FClient.Accept + "\r\n"
                   "User-Agent: " + FClient.Agent + "\r\n"
                   "\r\n";
        if (!RestartTimer())
            return httperrFailed;
        const unsigned long address = inet_addr(FUrl.Host.c_str());
        if (address != INADDR_NONE)
            return Connect(address);
        FLookup = std::make_unique<THostLookup>(FUrl.Host, [this](int error, uint32_t found) {
            const TStep step = error != 0 ? TStep::Finished(error) : Guarded([&] { return Connected(Connect(found)); });
            Report(step);
        });
        return 0;
    }

    bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_TIMER && wParam == InactivityTimerId) {
            Report(TStep::Finished(httperrTimeout));
            return true;
        }
        if (message == WM_CONNECTION_FAILED) {
            Report(TStep::Finished(static_cast<int>(wParam)));
            return true;
        }
        if (message != WM_SOCKET_EVENT)
            return false;
        if (FSocket.IsValid() && static_cast<SOCKET>(wParam) == FSocket.Get())
            Report(Guarded([&] { return SocketEvent(lParam); }));
        return true;
    }

    // Hands the step to the client, which may free this connection: nothing of it is touched
    // afterwards.
    void Report(const TStep& step)
    {
        if (step.Kind == TStep::Continue && !RestartTimer())
            FClient.Advance(TStep::Finished(httperrFailed));
        else
            FClient.Advance(step);
    }

    // Whatever goes wrong inside the socket path ends the request instead of leaving it.
    template <class F>
    static TStep Guarded(F&& work)
    {
        try {
            return work();
        } catch (const EOSError& error) {
            return TStep::Finished(error.ErrorCode != 0 ? static_cast<int>(error.ErrorCode) : httperrFailed);
        } catch (...) {
            return TStep::Finished(httperrFailed);
        }
    }

    static TStep Connected(int error) { return error == 0 ? TStep() : TStep::Finished(error); }

    // Every sign of progress starts the inactivity time-out over.
    bool RestartTimer() { return SetTimer(FWindow.Handle(), InactivityTimerId, FClient.InactivityTimeout, nullptr) != 0; }

    // 0, or the socket error.
    int Connect(unsigned long address)
    {
        FSocket.Reset(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
        if (!FSocket.IsValid()
            || WSAAsyncSelect(FSocket.Get(), FWindow.Handle(), WM_SOCKET_EVENT, FD_CONNECT | FD_WRITE | FD_READ | FD_CLOSE)
                   != 0)
            return WSAGetLastError();
        sockaddr_in target = {};
        target.sin_family = AF_INET;
        target.sin_port = htons(FUrl.Port);
        target.sin_addr.s_addr = address;
        if (connect(FSocket.Get(), reinterpret_cast<const sockaddr*>(&target), sizeof(target)) != 0
            && WSAGetLastError() != WSAEWOULDBLOCK)
            return WSAGetLastError();
        return 0;
    }

    TStep SocketEvent(LPARAM lParam)
    {
        const int error = WSAGETSELECTERROR(lParam);
        switch (WSAGETSELECTEVENT(lParam)) {
        case FD_CONNECT:
            return error != 0 ? TStep::Finished(error) : SendPending();
        case FD_WRITE:
            return SendPending();
        case FD_READ:
            return ReceiveOnce();
        case FD_CLOSE:
            return Closed(error);
        default:
            return {};
        }
    }

    TStep SendPending()
    {
        while (FSent < FRequest.size()) {
            const int sent = send(FSocket.Get(), FRequest.data() + FSent, static_cast<int>(FRequest.size() - FSent), 0);
            if (sent == SOCKET_ERROR) {
                const int error = WSAGetLastError();
                return error == WSAEWOULDBLOCK ? TStep() : TStep::Finished(error);
            }
            FSent += static_cast<size_t>(sent);
        }
        return {};
    }

    // One receive per notification: the socket posts FD_READ again while data is left. The
    // end of the data is FD_CLOSE's business.
    TStep ReceiveOnce()
    {
        char buffer[8192];
        const int received = recv(FSocket.Get(), buffer, sizeof(buffer), 0);
        if (received > 0)
            return Consume(buffer, static_cast<size_t>(received));
        if (received == SOCKET_ERROR && WSAGetLastError() != WSAEWOULDBLOCK)
            return TStep::Finished(WSAGetLastError());
        return {};
    }

    // The peer has closed: what is left to read is the rest of the answer, and only a
    // receive that reports the end (0) ends it; a receive error fails the request.
    TStep Closed(int error)
    {
        if (error != 0)
            return TStep::Finished(error);
        char buffer[8192];
        for (;;) {
            const int received = recv(FSocket.Get(), buffer, sizeof(buffer), 0);
            if (received == 0)
                break;
            if (received == SOCKET_ERROR)
                return TStep::Finished(WSAGetLastError());
            const TStep step = Consume(buffer, static_cast<size_t>(received));
            if (step.Kind != TStep::Continue)
                return step;
        }
        if (!FHeadDone)
            return TStep::Finished(httperrBadResponse);
        if (FHead.ContentLength >= 0 && FBodyReceived < FHead.ContentLength)
            return TStep::Finished(httperrBodyTruncated);
        return TStep::Finished(httperrNone);
    }

    TStep Consume(const char* data, size_t size)
    {
        if (FHeadDone)
            return ConsumeBody(data, size);
        FHeadText.append(data, size);
        const size_t headLength = HttpResponseHeadLength(FHeadText);
        if (headLength == 0)
            return FHeadText.size() > MaxHeadLength ? TStep::Finished(httperrBadResponse) : TStep();
        if (headLength > MaxHeadLength || !ParseHttpResponseHead(FHeadText.substr(0, headLength), FHead))
            return TStep::Finished(httperrBadResponse);
        FHeadDone = true;
        FClient.FStatusCode = FHead.Status;
        if (IsRedirection(FHead.Status) && !FHead.Location.empty()) {
            if (!FMayRedirect)
                return TStep::Finished(httperrTooManyRedirects);
            return {TStep::Redirect, 0, ResolveHttpLocation(FUrl, FHead.Location)};
        }
        if (!FHead.PlainBody())
            return TStep::Finished(httperrUnsupportedEncoding);
        if (FHead.LengthUnreadable)
            return TStep::Finished(httperrBadLength);
        if (FHead.ContentLength > FClient.MaxBodySize)
            return TStep::Finished(httperrTooLarge);
        const std::string body = FHeadText.substr(headLength);
        FHeadText.clear();
        return ConsumeBody(body.data(), body.size());
    }

    TStep ConsumeBody(const char* data, size_t size)
    {
        int64_t count = static_cast<int64_t>(size);
        if (FHead.ContentLength >= 0 && count > FHead.ContentLength - FBodyReceived)
            count = FHead.ContentLength - FBodyReceived;
        if (count > FClient.MaxBodySize - FBodyReceived)
            return TStep::Finished(httperrTooLarge);
        if (count > 0 && FClient.RcvdStream != nullptr && FClient.RcvdStream->Write(data, count) != count)
            return TStep::Finished(httperrWriteFailed);
        FBodyReceived += count;
        if (FHead.ContentLength >= 0 && FBodyReceived == FHead.ContentLength)
            return TStep::Finished(httperrNone);
        return {};
    }

    THttpClient& FClient;
    const bool FMayRedirect;
    TMessageWindow FWindow;
    THttpUrl FUrl;
    std::string FRequest;
    size_t FSent = 0;
    std::unique_ptr<THostLookup> FLookup;
    TScopedSocket FSocket;
    std::string FHeadText;
    bool FHeadDone = false;
    THttpResponseHead FHead;
    int64_t FBodyReceived = 0;
};

THttpClient::THttpClient(TComponent* owner) : TComponent(owner), FWinsock(std::make_unique<TWinsockSession>())
{
}

THttpClient::~THttpClient() = default;

void THttpClient::GetASync()
{
    Abort();
    FStatusCode = 0;
    FRedirections = 0;
    StartConnection(URL);
}

void THttpClient::Abort()
{
    FConnection.reset();
}

bool THttpClient::Busy() const
{
    return FConnection != nullptr;
}

size_t THttpClient::AbandonedLookups()
{
    return THostLookup::AbandonedCount();
}

void THttpClient::StartConnection(const std::string& url)
{
    FConnection.reset();
    try {
        FConnection = std::make_unique<TConnection>(*this, FRedirections < MaxRedirections);
    } catch (...) {
        // Without a window of its own there is no message loop to report through.
        Finish(httperrFailed);
        return;
    }
    FConnection->Start(url);
}

void THttpClient::Advance(const TStep& step)
{
    if (step.Kind == TStep::Redirect) {
        ++FRedirections;
        StartConnection(step.Url);
    } else if (step.Kind == TStep::Done) {
        Finish(step.ErrorCode);
    }
}

// The connection goes first, so that a handler may start the next request or free the client.
void THttpClient::Finish(int errorCode)
{
    FConnection.reset();
    const THttpRequestDone handler = OnRequestDone;
    if (handler)
        handler(this, httpGET, errorCode);
}
