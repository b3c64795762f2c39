#pragma once
// Fetches one URL at a time ("http", "https" or "file") on a worker thread into a file or into
// memory, and reports headers, progress and the outcome on the user-interface thread.

#include <memory>
#include <string>

#include "CustomThread.h"
#include "HttpTypes.h"
#include "LoginComponent.h"

struct THTTPTransfer;

// The settings (URL, OutputFileName, Proxy, ...) are the component's own fields; a transfer
// takes a copy of them when it starts.
class TupCustomHTTP : public TupLoginComponent, public TupHTTPSettings {
    VOKARO_CLASS_NAME(TupCustomHTTP)
public:
    explicit TupCustomHTTP(TComponent* owner);
    // A running transfer is cut off without further events; nothing waits for the network.
    ~TupCustomHTTP() override;

    // Kept from one transfer to the next; the proxy authentication handler may change them.
    std::string ProxyUsername;
    std::string ProxyPassword;

    uint32_t TransferBufferSize() const { return FTransferBufferSize; }
    // Kept within 255 and 2147483647.
    void SetTransferBufferSize(uint32_t size);
    TThreadPriority ThreadPriority() const { return FThread->Priority(); }
    void SetThreadPriority(TThreadPriority priority) { FThread->SetPriority(priority); }

    TupHeaderInfoEvent OnHeaderInfo;
    TupDoneEvent OnDone;
    TNotifyEvent OnDownloadSkipped;
    // After a chunk of the body that moves the percentage done or comes a while after the last
    // report, and after the last chunk (see ProgressPacer.h).
    TupDownloadProgressEvent OnDownloadProgress;
    // These two run on the worker; what they raise is dropped.
    TupStatusChangeEvent OnStatusChange;
    TupRedirectedEvent OnRedirected;
    TNotifyEvent OnAnyError;
    TNotifyEvent OnTransferAborted;
    TupDoneInterruptedEvent OnDoneInterrupted;
    TNotifyEvent OnConnectionFailed;
    TupHTTPErrorEvent OnHTTPError;
    TupHTTPPasswordRequestEvent OnAuthorizationRequest;
    TupHTTPProxyAuthenticationEvent OnProxyAuthenticationRequest;

    // False while Busy; otherwise starts fetching URL on a fresh worker and returns at once.
    bool Start();
    // Ends a running transfer at once with OnTransferAborted only; an output file is kept. The
    // worker is left to end by itself and touches nothing of the component any more.
    void Abort();
    // From a successful Start until the transfer's completion begins (or Abort); false during
    // the completion events, from which a new Start may follow.
    bool Busy() const { return FTransfer != nullptr; }
    // The status of the last completed transfer's answer; -1 when none was obtained.
    int32_t StatusCode() const { return FStatusCode; }

    std::string URLFileName() const;
    std::string URLHostName() const;

private:
    std::shared_ptr<THTTPTransfer> NewTransfer();
    // On the user-interface thread, while the worker waits.
    void RaiseHeaderInfo(THTTPTransfer& transfer);
    void RaiseAuthorization(THTTPTransfer& transfer);
    void RaiseProxyAuthentication(THTTPTransfer& transfer);
    void RaiseProgress(THTTPTransfer& transfer);
    // On the user-interface thread, after the work: the completion, and in it the one event
    // that tells how a failed transfer failed.
    void RaiseFailure(THTTPTransfer& transfer, TStream* output);
    void Complete(const std::shared_ptr<THTTPTransfer>& transfer);

    TupCustomThread* FThread;
    // The running transfer, until its completion begins or it is aborted.
    std::shared_ptr<THTTPTransfer> FTransfer;
    int32_t FStatusCode = -1;
    uint32_t FTransferBufferSize = 4096;
    bool FDestroying = false;
    // Gone once destruction begins: code that called a handler looks here before it goes on.
    std::shared_ptr<char> FLife = std::make_shared<char>();
};
