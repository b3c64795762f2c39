#pragma once
// Fetches one URL at a time ("http", "https" or "file") on a worker thread into a file or into
// memory, and reports headers, progress and the outcome on the user-interface thread.

#include <memory>
#include <string>
#include <vector>

#include "CustomThread.h"
#include "HttpTypes.h"
#include "LoginComponent.h"

struct THTTPTransfer;
struct TURLParts;
class TGatePass;

class TupCustomHTTP : public TupLoginComponent {
    VOKARO_CLASS_NAME(TupCustomHTTP)
public:
    explicit TupCustomHTTP(TComponent* owner);
    // A running transfer is cut off without further events.
    ~TupCustomHTTP() override;

    // Settings; not to be changed while a transfer runs.
    std::vector<std::string> RequestHeaders;
    std::string AcceptTypes = "text/html, */*";
    std::string Agent = "Vokaro HTTP transfer";
    std::string OutputFileName;
    bool HideOutputFile = false;
    std::string URL;
    std::string PostData;
    std::string Referer;
    TupHTTPRange Range;
    TupHTTPTimeouts Timeouts;
    TupHTTPProxy Proxy;
    bool UseCache = true;
    bool UseCookies = true;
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
    // These two run on the worker.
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
    // Ends a running transfer at once with OnTransferAborted only; an output file is kept.
    void Abort();
    // From a successful Start until the work has returned; false during the completion events.
    bool Busy() const { return FThread->Running(); }
    // The status of the last answer; -1 when none was obtained.
    int32_t StatusCode() const;

    std::string URLFileName() const;
    std::string URLHostName() const;

private:
    // On the worker.
    void Work(THTTPTransfer& transfer);
    bool OpenRequest(THTTPTransfer& transfer, const TURLParts& parts);
    bool SendRequest(THTTPTransfer& transfer, TGatePass& pass);
    bool ReadHeaders(THTTPTransfer& transfer, TGatePass& pass);
    void OpenLocalFile(THTTPTransfer& transfer, const std::string& path);
    void CreateOutput(THTTPTransfer& transfer);
    bool ReadBody(THTTPTransfer& transfer, TGatePass& pass);
    // On the user-interface thread.
    void RaiseProgress(THTTPTransfer& transfer);
    void Complete(std::shared_ptr<THTTPTransfer> transfer);

    TupCustomThread* FThread;
    std::shared_ptr<THTTPTransfer> FTransfer;
    uint32_t FTransferBufferSize = 4096;
    bool FDestroying = false;
};
