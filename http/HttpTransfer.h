#pragma once
// One transfer of the HTTP component: the settings it started with, its platform handles,
// buffer and output, and what it found out. The worker that carries it and the component
// share it, so that a worker cut off by Abort only ever touches its own transfer.

#include <windows.h>
#include <wininet.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "HttpTypes.h"
#include "Stream.h"
#include "TransferGate.h"

struct THTTPTransfer {
    ~THTTPTransfer() { CloseHandles(); }

    // Closes whatever platform handle is open; a call blocked on one of them returns.
    void CloseHandles();

    // Settings, taken when the transfer starts.
    std::string URL;
    std::string Agent;
    std::string AcceptTypes;
    std::string Referer;
    std::string PostData;
    std::string OutputFileName;
    std::string ExtraHeaders;
    std::string HTTPUsername;
    std::string HTTPPassword;
    std::string ProxyUsername;
    std::string ProxyPassword;
    TupHTTPProxy Proxy;
    TupHTTPTimeouts Timeouts;
    uint32_t TransferBufferSize = 4096;
    bool HideOutputFile = false;
    bool UseCache = true;
    bool UseCookies = true;
    bool WantsHeaderInfo = false;
    bool WantsProgress = false;
    bool WantsAuthorization = false;
    bool WantsProxyAuthentication = false;
    // Raised on the worker.
    TupStatusChangeEvent OnStatusChange;
    TupRedirectedEvent OnRedirected;
    TComponent* Sender = nullptr;
    // Notifications from any other thread (handles closed by the component) are not passed on.
    std::atomic<DWORD> WorkerThreadId{0};

    TTransferGate Gate;
    std::atomic<HINTERNET> Internet{nullptr};
    std::atomic<HINTERNET> Connection{nullptr};
    std::atomic<HINTERNET> Request{nullptr};
    std::atomic<HANDLE> LocalFile{INVALID_HANDLE_VALUE};

    std::vector<uint8_t> Buffer;
    std::unique_ptr<TStream> Output;
    bool OutputIsFile = false;

    int32_t StatusCode = -1;
    bool Succeeded = false;
    bool TryAgain = false;
    bool ContinueDownload = true;
    std::string RawHeaders;
    std::string ContentType;
    std::string ContentLanguage;
    std::string ContentEncoding;
    std::string Location;
    double Date = 0;
    double LastModified = 0;
    double Expires = 0;
    uint32_t FileSize = 0;
    uint32_t BytesRead = 0;
    DWORD StartTick = 0;
    uint8_t PercentsDone = 0;
    uint32_t ElapsedTime = 0;
    int32_t EstimatedTimeLeft = 0;
    float TransferRate = 0;
};
