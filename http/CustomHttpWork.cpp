// The transfer's work, on the worker. It touches only its own transfer, and the component only
// inside calls handed over to the user-interface thread.
#include <algorithm>
#include <cstring>

#include "CustomHttp.h"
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
constexpr uint32_t MaxPresizedOutput = 16 * 1024 * 1024;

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
    if (transfer == nullptr || transfer->Gate.Closed() || transfer->WorkerThreadId != GetCurrentThreadId())
        return;
    if (transfer->OnStatusChange)
        transfer->OnStatusChange(transfer->Sender, status, StatusChangeText(status));
    if (status == INTERNET_STATUS_REDIRECT && transfer->OnRedirected && information != nullptr) {
        const auto* text = static_cast<const char*>(information);
        transfer->OnRedirected(transfer->Sender, std::string(text, strnlen(text, length)));
    }
}

} // namespace

void TupCustomHTTP::Work(THTTPTransfer& t)
{
    TGatePass pass(t.Gate);
    if (!pass)
        return;
    t.WorkerThreadId = GetCurrentThreadId();
    t.StatusCode = -1;
    t.ContentType.clear();
    t.StartTick = GetTickCount();
    t.ContinueDownload = true;
    TURLParts parts;
    CrackURL(t.URL, parts);
    if (parts.Scheme == "file")
        OpenLocalFile(t, parts.URLPath);
    else if (!OpenRequest(t, parts) || !SendRequest(t, pass) || !ReadHeaders(t, pass))
        return;
    CreateOutput(t);
    if (!t.Output || !ReadBody(t, pass))
        return;
    t.Succeeded = t.StatusCode == 200;
    if (t.Succeeded && t.FileSize != 0)
        t.Succeeded = t.FileSize == t.BytesRead;
    // A finished file is handed to no event. Closing a large one can take a tenth of a second,
    // which the user-interface thread would spend standing still.
    if (t.Succeeded && t.OutputIsFile)
        t.Output.reset();
}

bool TupCustomHTTP::OpenRequest(THTTPTransfer& t, const TURLParts& parts)
{
    const bool ownCredentials = !parts.UserName.empty() || !parts.Password.empty();
    const std::string& user = ownCredentials ? parts.UserName : t.HTTPUsername;
    const std::string& password = ownCredentials ? parts.Password : t.HTTPPassword;

    static const DWORD accessTypes[] = {INTERNET_OPEN_TYPE_PRECONFIG, INTERNET_OPEN_TYPE_DIRECT,
                                        INTERNET_OPEN_TYPE_PROXY};
    const bool useProxy = t.Proxy.AccessType == atUseProxy;
    const std::string proxy = useProxy ? t.Proxy.ProxyServer + ":" + std::to_string(t.Proxy.ProxyPort) : "";
    const std::string bypass = useProxy ? t.Proxy.ProxyBypass : "";
    t.Internet = InternetOpenA(t.Agent.c_str(), accessTypes[t.Proxy.AccessType], TextOrNull(proxy),
                               TextOrNull(bypass), 0);
    InternetSetStatusCallback(t.Internet, StatusCallback);
    t.Succeeded = t.Internet != nullptr;
    if (!t.Succeeded)
        return false;

    const auto context = reinterpret_cast<DWORD_PTR>(&t);
    // Credentials go as a pair or not at all: Wine fails on a user name without a password.
    const bool credentials = !user.empty() || !password.empty();
    t.Connection = InternetConnectA(t.Internet, parts.HostName.c_str(), parts.Port,
                                    credentials ? user.c_str() : nullptr, credentials ? password.c_str() : nullptr,
                                    INTERNET_SERVICE_HTTP, 0, context);
    t.Succeeded = t.Connection != nullptr;
    if (!t.Succeeded)
        return false;

    DWORD flags = 0;
    if (parts.Scheme == "https")
        flags |= INTERNET_FLAG_SECURE;
    if (!t.UseCache)
        flags |= NoCacheFlags;
    if (!t.UseCookies)
        flags |= INTERNET_FLAG_NO_COOKIES;
    const char* acceptTypes[] = {t.AcceptTypes.c_str(), nullptr};
    const std::string object = parts.URLPath + parts.ExtraInfo;
    // The request carries the transfer too, so that its progress reaches the status callback.
    t.Request = HttpOpenRequestA(t.Connection, t.PostData.empty() ? "GET" : "POST", object.c_str(), nullptr,
                                 TextOrNull(t.Referer), acceptTypes, flags, context);
    t.Succeeded = t.Request != nullptr;
    if (!t.Succeeded)
        return false;

    const std::pair<DWORD, DWORD> timeouts[] = {{INTERNET_OPTION_CONNECT_TIMEOUT, t.Timeouts.ConnectTimeout},
                                                {INTERNET_OPTION_RECEIVE_TIMEOUT, t.Timeouts.ReceiveTimeout},
                                                {INTERNET_OPTION_SEND_TIMEOUT, t.Timeouts.SendTimeout}};
    for (auto [option, value] : timeouts)
        if (value != 0)
            InternetSetOptionA(t.Request, option, &value, sizeof value);

    if (!t.ExtraHeaders.empty()) {
        t.Succeeded = HttpAddRequestHeadersA(t.Request, t.ExtraHeaders.c_str(),
                                             static_cast<DWORD>(t.ExtraHeaders.size()), HTTP_ADDREQ_FLAG_ADD) != FALSE;
        if (!t.Succeeded)
            return false;
    }
    return true;
}

bool TupCustomHTTP::SendRequest(THTTPTransfer& t, TGatePass& pass)
{
    static const char formHeader[] = "Content-Type: application/x-www-form-urlencoded";
    do {
        t.TryAgain = false;
        const BOOL sent = t.PostData.empty()
                              ? HttpSendRequestA(t.Request, nullptr, 0, nullptr, 0)
                              : HttpSendRequestA(t.Request, formHeader, sizeof formHeader - 1,
                                                 const_cast<char*>(t.PostData.data()),
                                                 static_cast<DWORD>(t.PostData.size()));
        t.Succeeded = sent != FALSE;
        if (!t.Succeeded)
            return false;
        std::string status;
        t.Succeeded = QueryHeader(t.Request, HTTP_QUERY_STATUS_CODE, status);
        if (t.Succeeded)
            t.StatusCode = HeaderInteger(status);

        if (t.StatusCode == 401 && t.WantsAuthorization) {
            std::string challenge;
            t.Succeeded = QueryHeader(t.Request, HTTP_QUERY_WWW_AUTHENTICATE, challenge);
            t.ContentType = t.Succeeded ? AuthenticationRealm(challenge) : "";
            const bool going = pass.Outside([this, &t] {
                TupEventThread::SynchronizeCaller([this, &t] {
                    if (OnAuthorizationRequest)
                        OnAuthorizationRequest(this, t.ContentType, t.TryAgain);
                    t.HTTPUsername = HTTPUsername;
                    t.HTTPPassword = HTTPPassword;
                });
            });
            if (!going)
                return false;
            SetTextOption(t.Request, INTERNET_OPTION_USERNAME, t.HTTPUsername);
            SetTextOption(t.Request, INTERNET_OPTION_PASSWORD, t.HTTPPassword);
        } else if (t.StatusCode == 407 && t.WantsProxyAuthentication) {
            const bool going = pass.Outside([this, &t] {
                TupEventThread::SynchronizeCaller([this, &t] {
                    if (OnProxyAuthenticationRequest)
                        OnProxyAuthenticationRequest(this, ProxyUsername, ProxyPassword, t.TryAgain);
                    t.ProxyUsername = ProxyUsername;
                    t.ProxyPassword = ProxyPassword;
                });
            });
            if (!going)
                return false;
            SetTextOption(t.Request, INTERNET_OPTION_PROXY_USERNAME, t.ProxyUsername);
            SetTextOption(t.Request, INTERNET_OPTION_PROXY_PASSWORD, t.ProxyPassword);
        }
    } while (t.TryAgain);
    return true;
}

bool TupCustomHTTP::ReadHeaders(THTTPTransfer& t, TGatePass& pass)
{
    std::string text;
    if (QueryHeader(t.Request, HTTP_QUERY_CONTENT_TYPE, text))
        t.ContentType = text;
    t.Succeeded = QueryHeader(t.Request, HTTP_QUERY_CONTENT_LENGTH, text);
    t.FileSize = t.Succeeded ? static_cast<uint32_t>(HeaderInteger(text)) : 0;
    if (!t.WantsHeaderInfo)
        return true;
    t.RawHeaders = QueryHeaderText(t.Request, HTTP_QUERY_RAW_HEADERS_CRLF);
    t.ContentLanguage = QueryHeaderText(t.Request, HTTP_QUERY_CONTENT_LANGUAGE);
    t.ContentEncoding = QueryHeaderText(t.Request, HTTP_QUERY_CONTENT_ENCODING);
    t.Location = QueryHeaderText(t.Request, HTTP_QUERY_LOCATION);
    t.Date = QueryHeaderDate(t.Request, HTTP_QUERY_DATE);
    t.LastModified = QueryHeaderDate(t.Request, HTTP_QUERY_LAST_MODIFIED);
    t.Expires = QueryHeaderDate(t.Request, HTTP_QUERY_EXPIRES);
    const bool going = pass.Outside([this, &t] {
        TupEventThread::SynchronizeCaller([this, &t] {
            if (OnHeaderInfo)
                OnHeaderInfo(this, t.RawHeaders, t.ContentType, t.ContentLanguage, t.ContentEncoding, t.Location,
                             t.FileSize, t.Date, t.LastModified, t.Expires, t.ContinueDownload);
        });
    });
    return going && t.ContinueDownload;
}

void TupCustomHTTP::OpenLocalFile(THTTPTransfer& t, const std::string& path)
{
    HANDLE file = INVALID_HANDLE_VALUE;
    if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES)
        file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    t.LocalFile = file;
    const bool opened = file != INVALID_HANDLE_VALUE;
    t.FileSize = opened ? GetFileSize(file, nullptr) : 0;
    t.StatusCode = opened ? 200 : 404;
    t.Succeeded = opened;
}

void TupCustomHTTP::CreateOutput(THTTPTransfer& t)
{
    if (!t.Succeeded) {
        t.Output = std::make_unique<TMemoryStream>();
    } else if (!t.OutputFileName.empty()) {
        try {
            DeleteFileA(t.OutputFileName.c_str());
            t.Output = std::make_unique<TFileStream>(t.OutputFileName, TFileMode::Create, TFileShare::Exclusive);
            t.OutputIsFile = true;
            if (t.HideOutputFile)
                SetFileAttributesA(t.OutputFileName.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY);
        } catch (const std::exception&) {
            t.Output.reset();
            t.OutputIsFile = false;
        }
    } else {
        std::vector<uint8_t> bytes;
        bytes.reserve(std::min(t.FileSize, MaxPresizedOutput));
        t.Output = std::make_unique<TMemoryStream>(std::move(bytes));
    }
}

bool TupCustomHTTP::ReadBody(THTTPTransfer& t, TGatePass& pass)
{
    t.BytesRead = 0;
    t.Buffer.assign(t.TransferBufferSize, 0);
    const bool local = t.LocalFile != INVALID_HANDLE_VALUE || t.Request == nullptr;
    TProgressPacer pacer;
    const auto report = [this, &t, &pass] {
        return pass.Outside([this, &t] { TupEventThread::SynchronizeCaller([this, &t] { RaiseProgress(t); }); });
    };
    for (;;) {
        DWORD got = 0;
        const BOOL read = local ? ReadFile(t.LocalFile, t.Buffer.data(), t.TransferBufferSize, &got, nullptr)
                                : InternetReadFile(t.Request, t.Buffer.data(), t.TransferBufferSize, &got);
        if (!read || got == 0)
            break;
        if (t.Output->Write(t.Buffer.data(), got) != got)
            throw EStreamError("Stream write error");
        t.BytesRead += got;
        if (t.WantsProgress && pacer.Due(t.BytesRead, t.FileSize, GetTickCount()) && !report())
            return false;
    }
    return !t.WantsProgress || !pacer.Unreported(t.BytesRead) || report();
}
