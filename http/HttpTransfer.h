#pragma once
// One transfer of the HTTP component: the settings it started with, its platform handles and
// output, and what it found out. The worker that carries it and the component share it; a
// worker that the component abandoned only ever touches its own transfer, and that only as far
// as its guard lets it.

#include <windows.h>
#include <wininet.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "HttpTypes.h"
#include "Stream.h"
#include "TransferGuard.h"

struct THTTPTransfer {
    THTTPTransfer(const TupHTTPSettings& settings, uint32_t transferBufferSize)
        : Settings(settings), TransferBufferSize(transferBufferSize)
    {
    }
    ~THTTPTransfer() { CloseHandles(); }
    THTTPTransfer(const THTTPTransfer&) = delete;
    THTTPTransfer& operator=(const THTTPTransfer&) = delete;

    // Closes whatever platform handle is still open; each is closed once, by whoever comes first.
    void CloseHandles();

    const TupHTTPSettings Settings;
    const uint32_t TransferBufferSize;
    // Taken when the transfer starts; the authentication handlers may renew them.
    std::string HTTPUsername;
    std::string HTTPPassword;
    std::string ProxyUsername;
    std::string ProxyPassword;

    // Which events are assigned: the headers, the progress figures and the authentication
    // requests are only worked out for them.
    bool WantsHeaderInfo = false;
    bool WantsProgress = false;
    bool WantsAuthorization = false;
    bool WantsProxyAuthentication = false;
    // Raise the component's events on the user-interface thread while the worker waits.
    std::function<void(THTTPTransfer&)> RaiseHeaderInfo;
    std::function<void(THTTPTransfer&)> RaiseAuthorization;
    std::function<void(THTTPTransfer&)> RaiseProxyAuthentication;
    std::function<void(THTTPTransfer&)> RaiseProgress;
    // Raised on the worker, with Sender first.
    TupStatusChangeEvent OnStatusChange;
    TupRedirectedEvent OnRedirected;
    TComponent* Sender = nullptr;
    // Notifications on any other thread (handles closed by the component) are not passed on.
    std::atomic<DWORD> WorkerThreadId{0};

    TTransferGuard Guard;
    std::atomic<HINTERNET> Internet{nullptr};
    std::atomic<HINTERNET> Connection{nullptr};
    std::atomic<HINTERNET> Request{nullptr};
    std::atomic<HANDLE> LocalFile{INVALID_HANDLE_VALUE};

    // Touched by the worker only in guarded steps.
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
    uint64_t FileSize = 0;
    uint64_t BytesRead = 0;
    DWORD StartTick = 0;
    uint8_t PercentsDone = 0;
    uint32_t ElapsedTime = 0;
    int32_t EstimatedTimeLeft = 0;
    float TransferRate = 0;
};

// The work of one transfer, on its worker. Whatever goes wrong in it ends the transfer as a
// failure; it returns early, with no completion to follow, once the transfer is abandoned.
void RunHTTPTransfer(THTTPTransfer& transfer);
