#include "HttpClient.h"

#include <winsock2.h>
#include <windows.h>

#include <vector>

#include "Application.h"
#include "Exceptions.h"
#include "HttpResponseHead.h"
#include "HttpUrl.h"

const char* const HttpClientUserAgent =
    "Mozilla/4.0 (compatible; MSIE 7.0; Windows NT 5.1; GTB5; Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; "
    "SV1) ;  VokaroShell 1.0; .NET CLR 2.0.50727; .NET CLR 3.0.04506.648; .NET CLR 3.5.21022; .NET CLR 1.1.4322)";

namespace {
const UINT WM_HOST_FOUND = WM_APP + 1;
const UINT WM_SOCKET_EVENT = WM_APP + 2;
const UINT WM_CONNECTION_FAILED = WM_APP + 3;
const char* const WindowClassName = "THttpClientWindow";
// A head that has not ended after this many bytes is not an HTTP answer.
const size_t MaxHeadLength = 64 * 1024;

bool IsRedirection(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

} // namespace

// The hidden message-only windows that the socket library reports to.
struct THttpClientWindow {
    static HWND Create(THttpClient* client)
    {
        static const ATOM windowClass = [] {
            WNDCLASSA wc = {};
            wc.lpfnWndProc = Proc;
            wc.hInstance = GetModuleHandleA(nullptr);
            wc.lpszClassName = WindowClassName;
            return RegisterClassA(&wc);
        }();
        if (windowClass == 0)
            return nullptr;
        const HWND window = CreateWindowExA(0, WindowClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                            GetModuleHandleA(nullptr), nullptr);
        if (window != nullptr)
            SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(client));
        return window;
    }

    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message != WM_HOST_FOUND && message != WM_SOCKET_EVENT && message != WM_CONNECTION_FAILED)
            return DefWindowProcA(window, message, wParam, lParam);
        auto* client = reinterpret_cast<THttpClient*>(GetWindowLongPtrA(window, GWLP_USERDATA));
        if (client == nullptr)
            return 0;
        try {
            client->Dispatch(message, wParam, lParam);
        } catch (...) {
            if (Application != nullptr)
                Application->HandleException();
        }
        return 0;
    }
};

// What the client does after a connection handled one message.
struct THttpStep {
    enum TKind { Continue, Done, Redirect } Kind = Continue;
    int ErrorCode = 0;
    std::string Url;

    static THttpStep Finished(int errorCode) { return {Done, errorCode, {}}; }
};

// One connection of a request: name lookup, connect, request, answer. Each redirection gets
// a new one, with a window of its own, so that messages still queued for an old socket die
// with the old window.
class THttpClient::TConnection {
public:
    TConnection(THttpClient& client, const std::string& url, bool mayRedirect)
        : FClient(client), FMayRedirect(mayRedirect), FWindow(THttpClientWindow::Create(&client))
    {
        if (FWindow == nullptr)
            return; // StartConnection raises the error.
        if (!ParseHttpUrl(url, FUrl)) {
            Fail(httperrBadUrl);
            return;
        }
        FRequest = "GET " + FUrl.Path + " HTTP/1.0\r\n"
                   "Host: " + HttpAuthority(FUrl) + "\r\n"
                   "Accept: " + client.Accept + "\r\n"
                   "User-Agent: " + client.Agent + "\r\n"
                   "\r\n";
        const unsigned long address = inet_addr(FUrl.Host.c_str());
        if (address != INADDR_NONE) {
            if (const int error = Connect(address))
                Fail(error);
            return;
        }
        FHostEntry.resize(MAXGETHOSTSTRUCT);
        FLookup = WSAAsyncGetHostByName(FWindow, WM_HOST_FOUND, FUrl.Host.c_str(), FHostEntry.data(),
                                        static_cast<int>(FHostEntry.size()));
        if (FLookup == nullptr)
            Fail(WSAGetLastError());
    }

    ~TConnection()
    {
        if (FLookup != nullptr)
            WSACancelAsyncRequest(FLookup);
        if (FSocket != INVALID_SOCKET)
            closesocket(FSocket);
        if (FWindow != nullptr)
            DestroyWindow(FWindow);
    }

    TConnection(const TConnection&) = delete;
    TConnection& operator=(const TConnection&) = delete;

    bool HasWindow() const { return FWindow != nullptr; }
    int Status() const { return FHead.Status; }

    THttpStep HostFound(LPARAM lParam)
    {
        FLookup = nullptr;
        if (WSAGETASYNCERROR(lParam) != 0)
            return THttpStep::Finished(WSAGETASYNCERROR(lParam));
        const hostent* entry = reinterpret_cast<const hostent*>(FHostEntry.data());
        if (entry->h_addrtype != AF_INET || entry->h_addr_list == nullptr || entry->h_addr_list[0] == nullptr)
            return THttpStep::Finished(WSANO_DATA);
        in_addr address;
        memcpy(&address, entry->h_addr_list[0], sizeof(address));
        const int error = Connect(address.s_addr);
        return error == 0 ? THttpStep() : THttpStep::Finished(error);
    }

    THttpStep SocketEvent(WPARAM wParam, LPARAM lParam)
    {
        if (static_cast<SOCKET>(wParam) != FSocket)
            return {};
        const int error = WSAGETSELECTERROR(lParam);
        switch (WSAGETSELECTEVENT(lParam)) {
        case FD_CONNECT:
            return error != 0 ? THttpStep::Finished(error) : SendPending();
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

private:
    void Fail(int errorCode) { PostMessageA(FWindow, WM_CONNECTION_FAILED, static_cast<WPARAM>(errorCode), 0); }

    // 0, or the socket error.
    int Connect(unsigned long address)
    {
        FSocket = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        int error = 0;
        if (FSocket == INVALID_SOCKET
            || WSAAsyncSelect(FSocket, FWindow, WM_SOCKET_EVENT, FD_CONNECT | FD_WRITE | FD_READ | FD_CLOSE) != 0) {
            error = WSAGetLastError();
        } else {
            sockaddr_in target = {};
            target.sin_family = AF_INET;
            target.sin_port = htons(FUrl.Port);
            target.sin_addr.s_addr = address;
            if (connect(FSocket, reinterpret_cast<const sockaddr*>(&target), sizeof(target)) != 0
                && WSAGetLastError() != WSAEWOULDBLOCK)
                error = WSAGetLastError();
        }
        return error;
    }

    THttpStep SendPending()
    {
        while (FSent < FRequest.size()) {
            const int sent = send(FSocket, FRequest.data() + FSent, static_cast<int>(FRequest.size() - FSent), 0);
            if (sent == SOCKET_ERROR) {
                const int error = WSAGetLastError();
                return error == WSAEWOULDBLOCK ? THttpStep() : THttpStep::Finished(error);
            }
            FSent += static_cast<size_t>(sent);
        }
        return {};
    }

    // One receive per notification: the socket posts FD_READ again while data is left.
    THttpStep ReceiveOnce()
    {
        char buffer[8192];
        const int received = recv(FSocket, buffer, sizeof(buffer), 0);
        if (received > 0)
            return Consume(buffer, static_cast<size_t>(received));
        if (received == SOCKET_ERROR && WSAGetLastError() != WSAEWOULDBLOCK)
            return THttpStep::Finished(WSAGetLastError());
        return {};
    }

    THttpStep Closed(int error)
    {
        if (error != 0)
            return THttpStep::Finished(error);
        char buffer[8192];
        for (;;) {
            const int received = recv(FSocket, buffer, sizeof(buffer), 0);
            if (received <= 0)
                break;
            const THttpStep step = Consume(buffer, static_cast<size_t>(received));
            if (step.Kind != THttpStep::Continue)
                return step;
        }
        if (!FHeadDone)
            return THttpStep::Finished(httperrBadResponse);
        if (FHead.ContentLength >= 0 && FBodyReceived < FHead.ContentLength)
            return THttpStep::Finished(httperrBodyTruncated);
        return THttpStep::Finished(httperrNone);
    }

    THttpStep Consume(const char* data, size_t size)
    {
        if (FHeadDone)
            return ConsumeBody(data, size);
        FHeadText.append(data, size);
        const size_t headLength = HttpResponseHeadLength(FHeadText);
        if (headLength == 0)
            return FHeadText.size() > MaxHeadLength ? THttpStep::Finished(httperrBadResponse) : THttpStep();
        if (headLength > MaxHeadLength || !ParseHttpResponseHead(FHeadText.substr(0, headLength), FHead))
            return THttpStep::Finished(httperrBadResponse);
        FHeadDone = true;
        if (IsRedirection(FHead.Status) && !FHead.Location.empty()) {
            if (!FMayRedirect)
                return THttpStep::Finished(httperrTooManyRedirects);
            return {THttpStep::Redirect, 0, ResolveHttpLocation(FUrl, FHead.Location)};
        }
        const std::string body = FHeadText.substr(headLength);
        FHeadText.clear();
        return ConsumeBody(body.data(), body.size());
    }

    THttpStep ConsumeBody(const char* data, size_t size)
    {
        int64_t count = static_cast<int64_t>(size);
        if (FHead.ContentLength >= 0 && count > FHead.ContentLength - FBodyReceived)
            count = FHead.ContentLength - FBodyReceived;
        if (count > 0 && FClient.RcvdStream != nullptr && FClient.RcvdStream->Write(data, count) != count)
            return THttpStep::Finished(httperrWriteFailed);
        FBodyReceived += count;
        if (FHead.ContentLength >= 0 && FBodyReceived == FHead.ContentLength)
            return THttpStep::Finished(httperrNone);
        return {};
    }

    THttpClient& FClient;
    const bool FMayRedirect;
    HWND FWindow;
    THttpUrl FUrl;
    std::string FRequest;
    size_t FSent = 0;
    std::vector<char> FHostEntry;
    HANDLE FLookup = nullptr;
    SOCKET FSocket = INVALID_SOCKET;
    std::string FHeadText;
    bool FHeadDone = false;
    THttpResponseHead FHead;
    int64_t FBodyReceived = 0;
};

THttpClient::THttpClient(TComponent* owner) : TComponent(owner)
{
    WSADATA data;
    FWinsockStarted = WSAStartup(MAKEWORD(2, 2), &data) == 0;
}

THttpClient::~THttpClient()
{
    FConnection.reset();
    if (FWinsockStarted)
        WSACleanup();
}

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

void THttpClient::StartConnection(const std::string& url)
{
    FConnection = std::make_unique<TConnection>(*this, url, FRedirections < MaxRedirections);
    if (!FConnection->HasWindow()) {
        const DWORD error = GetLastError();
        FConnection.reset();
        throw EOSError(error, "Cannot create the HTTP client's window");
    }
}

void THttpClient::Dispatch(unsigned message, uintptr_t wParam, intptr_t lParam)
{
    if (FConnection == nullptr)
        return;
    THttpStep step;
    if (message == WM_CONNECTION_FAILED)
        step = THttpStep::Finished(static_cast<int>(wParam));
    else if (message == WM_HOST_FOUND)
        step = FConnection->HostFound(lParam);
    else
        step = FConnection->SocketEvent(wParam, lParam);
    if (FConnection->Status() != 0)
        FStatusCode = FConnection->Status();
    if (step.Kind == THttpStep::Redirect) {
        ++FRedirections;
        StartConnection(step.Url);
    } else if (step.Kind == THttpStep::Done) {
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
