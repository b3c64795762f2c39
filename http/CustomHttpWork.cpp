// The transfer's work, on the worker. It touches only its own transfer; the component's events
// run on the user-interface thread through the transfer's Raise calls.
#include <algorithm>
#include <cstring>
#include <vector>

#include "Boundary.h"
#include "EventThread.h"
#include "Exceptions.h"
#include "FileStream.h"
#include "HttpText.h"
#include "HttpTransfer.h"
#include "InternetUtils.h"
#include "InternetUtilsWin.h"
#include "ProgressPacer.h"

namespace {

// A memory output is sized in advance to the announced length, but never beyond this: the
// length is the server's word, not a promise.
constexpr uint64_t MaxPresizedOutput = 16 * 1024 * 1024;

constexpr DWORD NoCacheFlags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_PRAGMA_NOCACHE;

// A header as the platform gives it; false when it is absent or does not fit the buffer.
bool QueryHeader(HINTERNET request, DWORD level, std::string& value)
{
    char buffer[4096];
    DWORD length = sizeof buffer;
    DWORD index = 0;
    if (!HttpQueryInfoA(request, level, buffer, &length, &index))
        return false;
    value.assign(buffer, strnlen(buffer, std::min<DWORD>(length, sizeof buffer)));
    return true;
}

std::string QueryHeaderText(HINTERNET request, DWORD level)
{
    std::string value;
    QueryHeader(request, level, value);
    return value;
}

double QueryHeaderDate(HINTERNET request, DWORD level)
{
    std::string value;
    return QueryHeader(request, level, value) ? HeaderDateToDateTime(value) : 0;
}

// The length counts the terminating zero: Wine copies exactly that many characters.
void SetTextOption(HINTERNET request, DWORD option, const std::string& text)
{
    InternetSetOptionA(request, option, const_cast<char*>(text.c_str()), static_cast<DWORD>(text.size() + 1));
}

const char* TextOrNull(const std::string& text)
{
    return text.empty() ? nullptr : text.c_str();
}

void CALLBACK StatusCallback(HINTERNET, DWORD_PTR context, DWORD status, LPVOID information, DWORD length)
{
    auto* transfer = reinterpret_cast<THTTPTransfer*>(context);
    if (transfer == nullptr || transfer->WorkerThreadId != GetCurrentThreadId())
        return;
    // Nothing the handlers raise may reach the platform, which called us.
    AtBoundary([transfer, status, information, length] {
        transfer->Guard.Step([transfer, status, information, length] {
            if (transfer->OnStatusChange)
                transfer->OnStatusChange(transfer->Sender, status, StatusChangeText(status));
            if (status == INTERNET_STATUS_REDIRECT && transfer->OnRedirected && information != nullptr) {
                const auto* text = static_cast<const char*>(information);
                transfer->OnRedirected(transfer->Sender, std::string(text, strnlen(text, length)));
            }
        });
    });
}

// Runs the event on the user-interface thread and waits for it; false once the transfer has
// been abandoned, before or during the event.
bool HandOver(THTTPTransfer& t, const std::function<void(THTTPTransfer&)>& raise)
{
    if (t.Guard.Abandoned())
        return false;
    TupEventThread::SynchronizeCaller([&t, &raise] {
        if (!t.Guard.Abandoned())
            raise(t);
    });
    return !t.Guard.Abandoned();
}

// A handle from a call made under the guard; null when the transfer was abandoned first.
template <typename Handle, typename Open>
Handle GuardedOpen(THTTPTransfer& t, const Open& open)
{
    Handle handle{};
    t.Guard.Call([&handle, &open] { handle = open(); });
    return handle;
}

bool OpenRequest(THTTPTransfer& t, const TURLParts& parts)
{
    const TupHTTPSettings& s = t.Settings;
    const bool ownCredentials = !parts.UserName.empty() || !parts.Password.empty();
    const std::string& user = ownCredentials ? parts.UserName : t.HTTPUsername;
    const std::string& password = ownCredentials ? parts.Password : t.HTTPPassword;

    static const DWORD accessTypes[] = {INTERNET_OPEN_TYPE_PRECONFIG, INTERNET_OPEN_TYPE_DIRECT,
                                        INTERNET_OPEN_TYPE_PROXY};
    const bool useProxy = s.Proxy.AccessType == atUseProxy;
    const std::string proxy = useProxy ? s.Proxy.ProxyServer + ":" + std::to_string(s.Proxy.ProxyPort) : "";
    const std::string bypass = useProxy ? s.Proxy.ProxyBypass : "";
    t.Internet = GuardedOpen<HINTERNET>(t, [&] {
        const HINTERNET internet =
            InternetOpenA(s.Agent.c_str(), accessTypes[s.Proxy.AccessType], TextOrNull(proxy), TextOrNull(bypass), 0);
        InternetSetStatusCallback(internet, StatusCallback);
        return internet;
    });
    t.Succeeded = t.Internet != nullptr;
    if (!t.Succeeded)
        return false;

    const auto context = reinterpret_cast<DWORD_PTR>(&t);
    // Credentials go as a pair or not at all: Wine fails on a user name without a password.
    const bool credentials = !user.empty() || !password.empty();
    t.Connection = GuardedOpen<HINTERNET>(t, [&] {
        return InternetConnectA(t.Internet, parts.HostName.c_str(), parts.Port, credentials ? user.c_str() : nullptr,
                                credentials ? password.c_str() : nullptr, INTERNET_SERVICE_HTTP, 0, context);
    });
    t.Succeeded = t.Connection != nullptr;
    if (!t.Succeeded)
        return false;

    DWORD flags = 0;
    if (parts.Scheme == "https")
        flags |= INTERNET_FLAG_SECURE;
    if (!s.UseCache)
        flags |= NoCacheFlags;
    if (!s.UseCookies)
        flags |= INTERNET_FLAG_NO_COOKIES;
    const char* acceptTypes[] = {s.AcceptTypes.c_str(), nullptr};
    const std::string object = parts.URLPath + parts.ExtraInfo;
    // The request carries the transfer too, so that its progress reaches the status callback.
    t.Request = GuardedOpen<HINTERNET>(t, [&] {
        return HttpOpenRequestA(t.Connection, s.PostData.empty() ? "GET" : "POST", object.c_str(), nullptr,
                                TextOrNull(s.Referer), acceptTypes, flags, context);
    });
    t.Succeeded = t.Request != nullptr;
    if (!t.Succeeded)
        return false;

    const std::pair<DWORD, DWORD> timeouts[] = {{INTERNET_OPTION_CONNECT_TIMEOUT, s.Timeouts.ConnectTimeout},
                                                {INTERNET_OPTION_RECEIVE_TIMEOUT, s.Timeouts.ReceiveTimeout},
                                                {INTERNET_OPTION_SEND_TIMEOUT, s.Timeouts.SendTimeout}};
    std::string extraHeaders;
    for (const std::string& line : s.RequestHeaders)
        extraHeaders += line + "\r\n";
    extraHeaders += RangeHeaderLine(s.Range.StartRange, s.Range.EndRange);
    return t.Guard.Call([&] {
        for (auto [option, value] : timeouts)
            if (value != 0)
                InternetSetOptionA(t.Request, option, &value, sizeof value);
        if (!extraHeaders.empty())
            t.Succeeded = HttpAddRequestHeadersA(t.Request, extraHeaders.c_str(),
                                                 static_cast<DWORD>(extraHeaders.size()), HTTP_ADDREQ_FLAG_ADD) != FALSE;
    }) && t.Succeeded;
}

bool SendRequest(THTTPTransfer& t)
{
    static const char formHeader[] = "Content-Type: application/x-www-form-urlencoded";
    const std::string& postData = t.Settings.PostData;
    do {
        t.TryAgain = false;
        bool sent = false;
        bool statusRead = false;
        std::string status;
        const bool going = t.Guard.Call([&] {
            sent = (postData.empty() ? HttpSendRequestA(t.Request, nullptr, 0, nullptr, 0)
                                     : HttpSendRequestA(t.Request, formHeader, sizeof formHeader - 1,
                                                        const_cast<char*>(postData.data()),
                                                        static_cast<DWORD>(postData.size()))) != FALSE;
            statusRead = sent && QueryHeader(t.Request, HTTP_QUERY_STATUS_CODE, status);
        });
        t.Succeeded = sent;
        if (!going || !sent)
            return false;
        // Without a status the body is read all the same.
        t.Succeeded = statusRead;
        if (statusRead)
            t.StatusCode = HeaderInteger(status);

        if (t.StatusCode == 401 && t.WantsAuthorization) {
            std::string challenge;
            if (!t.Guard.Call([&] { t.Succeeded = QueryHeader(t.Request, HTTP_QUERY_WWW_AUTHENTICATE, challenge); }))
                return false;
            t.ContentType = t.Succeeded ? AuthenticationRealm(challenge) : "";
            if (!HandOver(t, t.RaiseAuthorization) || !t.Guard.Call([&t] {
                    SetTextOption(t.Request, INTERNET_OPTION_USERNAME, t.HTTPUsername);
                    SetTextOption(t.Request, INTERNET_OPTION_PASSWORD, t.HTTPPassword);
                }))
                return false;
        } else if (t.StatusCode == 407 && t.WantsProxyAuthentication) {
            if (!HandOver(t, t.RaiseProxyAuthentication) || !t.Guard.Call([&t] {
                    SetTextOption(t.Request, INTERNET_OPTION_PROXY_USERNAME, t.ProxyUsername);
                    SetTextOption(t.Request, INTERNET_OPTION_PROXY_PASSWORD, t.ProxyPassword);
                }))
                return false;
        }
    } while (t.TryAgain);
    return true;
}

bool ReadHeaders(THTTPTransfer& t)
{
    std::string type;
    std::string length;
    bool lengthRead = false;
    const bool going = t.Guard.Call([&] {
        if (QueryHeader(t.Request, HTTP_QUERY_CONTENT_TYPE, type))
            t.ContentType = type;
        lengthRead = QueryHeader(t.Request, HTTP_QUERY_CONTENT_LENGTH, length);
        if (!t.WantsHeaderInfo)
            return;
        t.RawHeaders = QueryHeaderText(t.Request, HTTP_QUERY_RAW_HEADERS_CRLF);
        t.ContentLanguage = QueryHeaderText(t.Request, HTTP_QUERY_CONTENT_LANGUAGE);
        t.ContentEncoding = QueryHeaderText(t.Request, HTTP_QUERY_CONTENT_ENCODING);
        t.Location = QueryHeaderText(t.Request, HTTP_QUERY_LOCATION);
        t.Date = QueryHeaderDate(t.Request, HTTP_QUERY_DATE);
        t.LastModified = QueryHeaderDate(t.Request, HTTP_QUERY_LAST_MODIFIED);
        t.Expires = QueryHeaderDate(t.Request, HTTP_QUERY_EXPIRES);
    });
    if (!going)
        return false;
    t.Succeeded = lengthRead;
    t.FileSize = lengthRead ? HeaderSize(length) : 0;
    if (!t.WantsHeaderInfo)
        return true;
    return HandOver(t, t.RaiseHeaderInfo) && t.ContinueDownload;
}

void OpenLocalFile(THTTPTransfer& t, const std::string& path)
{
    HANDLE file = INVALID_HANDLE_VALUE;
    if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES)
        file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    t.LocalFile = file;
    LARGE_INTEGER size = {};
    const bool opened = file != INVALID_HANDLE_VALUE;
    t.FileSize = opened && GetFileSizeEx(file, &size) ? static_cast<uint64_t>(size.QuadPart) : 0;
    t.StatusCode = opened ? 200 : 404;
    t.Succeeded = opened;
}

// On a guarded step: the component may free the output meanwhile.
void CreateOutput(THTTPTransfer& t)
{
    const TupHTTPSettings& s = t.Settings;
    if (!t.Succeeded) {
        t.Output = std::make_unique<TMemoryStream>();
    } else if (!s.OutputFileName.empty()) {
        try {
            DeleteFileA(s.OutputFileName.c_str());
            t.Output = std::make_unique<TFileStream>(s.OutputFileName, TFileMode::Create, TFileShare::Exclusive);
            t.OutputIsFile = true;
            if (s.HideOutputFile)
                SetFileAttributesA(s.OutputFileName.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY);
        } catch (const std::exception&) {
            t.Output.reset();
            t.OutputIsFile = false;
        }
    } else {
        std::vector<uint8_t> bytes;
        bytes.reserve(static_cast<size_t>(std::min(t.FileSize, MaxPresizedOutput)));
        t.Output = std::make_unique<TMemoryStream>(std::move(bytes));
    }
}

// Ends early once the transfer has been abandoned.
void ReadBody(THTTPTransfer& t, bool local)
{
    t.BytesRead = 0;
    std::vector<uint8_t> buffer(t.TransferBufferSize);
    TProgressPacer pacer;
    for (;;) {
        DWORD got = 0;
        BOOL read = FALSE;
        if (!t.Guard.Call([&] {
                read = local ? ReadFile(t.LocalFile, buffer.data(), t.TransferBufferSize, &got, nullptr)
                             : InternetReadFile(t.Request, buffer.data(), t.TransferBufferSize, &got);
            }))
            return;
        if (!read || got == 0)
            break;
        bool written = false;
        if (!t.Guard.Step([&] { written = t.Output->Write(buffer.data(), got) == got; }))
            return;
        if (!written)
            throw EStreamError("Stream write error");
        t.BytesRead += got;
        if (t.WantsProgress && pacer.Due(t.BytesRead, t.FileSize, GetTickCount()) && !HandOver(t, t.RaiseProgress))
            return;
    }
    if (t.WantsProgress && pacer.Unreported(t.BytesRead) && !HandOver(t, t.RaiseProgress))
        return;
    t.Succeeded = t.StatusCode == 200;
    if (t.Succeeded && t.FileSize != 0)
        t.Succeeded = t.FileSize == t.BytesRead;
}

// Ends early once the transfer has been abandoned; what follows does nothing then.
void Work(THTTPTransfer& t)
{
    t.StatusCode = -1;
    t.ContentType.clear();
    t.StartTick = GetTickCount();
    t.ContinueDownload = true;
    TURLParts parts;
    CrackURL(t.Settings.URL, parts);
    const bool local = parts.Scheme == "file";
    if (local)
        OpenLocalFile(t, parts.URLPath);
    else if (!OpenRequest(t, parts) || !SendRequest(t) || !ReadHeaders(t))
        return;
    bool hasOutput = false;
    t.Guard.Step([&t, &hasOutput] {
        CreateOutput(t);
        hasOutput = t.Output != nullptr;
    });
    if (hasOutput)
        ReadBody(t, local);
}

} // namespace

void RunHTTPTransfer(THTTPTransfer& t)
{
    t.WorkerThreadId = GetCurrentThreadId();
    try {
        Work(t);
    } catch (...) {
        // Whatever failed (a write to the output, the buffer's allocation), the transfer failed.
        t.Succeeded = false;
    }
    // Here, so that the closing reaches the status handler on the worker.
    t.CloseHandles();
    // A finished file is handed to no event. Closing a large one can take a tenth of a second,
    // which the user-interface thread would spend standing still.
    if (t.Succeeded && t.OutputIsFile)
        t.Guard.Step([&t] { t.Output.reset(); });
}
