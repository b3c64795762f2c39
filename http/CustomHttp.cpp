/*
 * Runs one transfer at a time for the component. Start copies the credentials and which handlers
 * are set into a fresh THTTPTransfer, hands it to the worker thread, and keeps it in FTransfer
 * until Complete or Abort clears it. The worker calls back through the transfer's Raise functions,
 * which fill progress and credential fields and raise the component's events. Complete turns the
 * outcome into OnDone, OnAnyError with one failure event, or OnDownloadSkipped. FLife lets each
 * step after a handler see whether the handler freed the component.
 */
#include "CustomHttp.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "HttpTransfer.h"
#include "InternetUtils.h"
#include "InternetUtilsWin.h"
#include "RaiseEvent.h"

TupCustomHTTP::TupCustomHTTP(TComponent* owner) : TupLoginComponent(owner), FThread(new TupCustomThread(this))
{
    // An exception on the worker thread reaches handlers only as OnAnyError.
    FThread->SetOnException([this](TComponent*) {
        RaiseEvent(OnAnyError, this);
    });
}

TupCustomHTTP::~TupCustomHTTP()
{
    // FLife goes first so a handler still on the stack sees the component as gone; FDestroying
    // keeps Abort from raising OnTransferAborted.
    FLife.reset();
    FDestroying = true;
    Abort();
    delete FThread;
}

void TupCustomHTTP::SetTransferBufferSize(uint32_t size)
{
    // Example: 100 becomes 255 and 4000000000 becomes 2147483647, so the size stays within a
    // positive 32-bit int.
    FTransferBufferSize = std::clamp<uint32_t>(size, 255, std::numeric_limits<int32_t>::max());
}

std::shared_ptr<THTTPTransfer> TupCustomHTTP::NewTransfer()
{
    auto transfer = std::make_shared<THTTPTransfer>(*this, FTransferBufferSize);
    THTTPTransfer& t = *transfer;
    t.HTTPUsername = HTTPUsername;
    t.HTTPPassword = HTTPPassword;
    t.ProxyUsername = ProxyUsername;
    t.ProxyPassword = ProxyPassword;
    // Only set handlers are served: the worker skips the extra header queries or a hand-over when
    // its Wants flag is false.
    t.WantsHeaderInfo = static_cast<bool>(OnHeaderInfo);
    t.WantsProgress = static_cast<bool>(OnDownloadProgress);
    t.WantsAuthorization = static_cast<bool>(OnAuthorizationRequest);
    t.WantsProxyAuthentication = static_cast<bool>(OnProxyAuthenticationRequest);
    t.RaiseHeaderInfo = [this](THTTPTransfer& running) { RaiseHeaderInfo(running); };
    t.RaiseAuthorization = [this](THTTPTransfer& running) { RaiseAuthorization(running); };
    t.RaiseProxyAuthentication = [this](THTTPTransfer& running) { RaiseProxyAuthentication(running); };
    t.RaiseProgress = [this](THTTPTransfer& running) { RaiseProgress(running); };
    t.OnStatusChange = OnStatusChange;
    t.OnRedirected = OnRedirected;
    t.Sender = this;
    return transfer;
}

bool TupCustomHTTP::Start()
{
    if (Busy())
        return false;
    const std::shared_ptr<THTTPTransfer> transfer = NewTransfer();
    FTransfer = transfer;
    // Both callbacks hold the transfer by shared_ptr, so it outlives an Abort that drops FTransfer
    // while the worker still runs.
    FThread->SetOnExecute([transfer](TComponent*) { RunHTTPTransfer(*transfer); });
    FThread->SetOnTerminate([this, transfer](TComponent*) { Complete(transfer); });
    return FThread->Execute();
}

void TupCustomHTTP::Abort()
{
    // Moving out of FTransfer makes Busy false at once and makes a second Abort do nothing.
    const std::shared_ptr<THTTPTransfer> transfer = std::move(FTransfer);
    if (!transfer)
        return;
    // The worker never calls back from here on, whatever it is blocked in; closing its handles
    // lets a blocked platform call return where the platform allows.
    FThread->Stop();
    if (transfer->Guard.Abandon())
        transfer->CloseHandles();
    // Freed before the event, so that its handler may fetch into the same file again.
    transfer->Output.reset();
    if (!FDestroying)
        RaiseEvent(OnTransferAborted, this);
}

std::string TupCustomHTTP::URLFileName() const
{
    return ExtractURLFileName(URL);
}

std::string TupCustomHTTP::URLHostName() const
{
    return ExtractURLHost(URL);
}

void TupCustomHTTP::RaiseHeaderInfo(THTTPTransfer& t)
{
    RaiseEvent(OnHeaderInfo, this, t.RawHeaders, t.ContentType, t.ContentLanguage, t.ContentEncoding, t.Location,
               t.FileSize, t.Date, t.LastModified, t.Expires, t.ContinueDownload);
}

void TupCustomHTTP::RaiseAuthorization(THTTPTransfer& t)
{
    // The handler changes HTTPUsername, HTTPPassword and TryAgain; the credentials are copied into
    // the transfer only if the component survived the handler.
    const std::weak_ptr<char> life = FLife;
    // The realm travels in ContentType.
    RaiseEvent(OnAuthorizationRequest, this, t.ContentType, t.TryAgain);
    if (life.expired())
        return;
    t.HTTPUsername = HTTPUsername;
    t.HTTPPassword = HTTPPassword;
}

void TupCustomHTTP::RaiseProxyAuthentication(THTTPTransfer& t)
{
    const std::weak_ptr<char> life = FLife;
    RaiseEvent(OnProxyAuthenticationRequest, this, ProxyUsername, ProxyPassword, t.TryAgain);
    if (life.expired())
        return;
    t.ProxyUsername = ProxyUsername;
    t.ProxyPassword = ProxyPassword;
}

void TupCustomHTTP::RaiseProgress(THTTPTransfer& t)
{
    t.PercentsDone = CalcPercent(t.BytesRead, t.FileSize);
    t.ElapsedTime = (GetTickCount() - t.StartTick) / 1000;
    // Byte counts as doubles: past 2^53 bytes the estimate may lose a byte, which no one sees.
    const auto fileSize = static_cast<double>(t.FileSize);
    const auto bytesRead = static_cast<double>(t.BytesRead);
    const double elapsed = t.ElapsedTime;
    // Rounded half to even, the floating-point default.
    const double estimate = std::nearbyint(fileSize / bytesRead * elapsed);
    if (estimate - elapsed <= std::numeric_limits<int32_t>::max()) {
        t.EstimatedTimeLeft = static_cast<int32_t>(estimate - elapsed);
        const double kilobytes = bytesRead / 1024.0;
        t.TransferRate = static_cast<float>(elapsed != 0 ? kilobytes / elapsed : kilobytes);
    }
    RaiseEvent(OnDownloadProgress, this, t.ContentType, t.FileSize, t.BytesRead, t.ElapsedTime, t.EstimatedTimeLeft,
               t.PercentsDone, t.TransferRate, t.Output.get());
}

void TupCustomHTTP::RaiseFailure(THTTPTransfer& t, TStream* output)
{
    // A 200 that failed means the body stopped short; -1 means no status was ever read.
    if (t.StatusCode == 200) {
        RaiseEvent(OnDoneInterrupted, this, t.ContentType, t.FileSize, t.BytesRead, output);
    } else if (t.StatusCode == -1) {
        RaiseEvent(OnConnectionFailed, this);
    } else {
        RaiseEvent(OnHTTPError, this, t.StatusCode, output);
    }
}

void TupCustomHTTP::Complete(const std::shared_ptr<THTTPTransfer>& transfer)
{
    // Cleared before any event so that a handler may call Start again.
    FTransfer.reset();
    THTTPTransfer& t = *transfer;
    FStatusCode = t.StatusCode;
    // A handler may free the component; nothing of it is touched after that.
    const std::weak_ptr<char> life = FLife;
    const auto alive = [&life] { return !life.expired(); };
    // Owned here, so that a new Start inside a handler cannot free it under us.
    std::unique_ptr<TStream> output = std::move(t.Output);
    // Rewound so handlers read the output from its start.
    if (output)
        output->SetPosition(0);
    bool deleteFile = false;
    if (t.ContinueDownload) {
        // A succeeded transfer whose output is gone and was never a file had no output created, so
        // nothing was fetched.
        if (t.Succeeded && !output && !t.OutputIsFile) {
            RaiseEvent(OnAnyError, this);
        } else if (t.Succeeded) {
            // A file output was closed by the work.
            RaiseEvent(OnDone, this, t.ContentType, t.BytesRead, output.get());
        } else {
            // A partly written output file is deleted below, once the stream holding it is closed.
            deleteFile = t.OutputIsFile;
            RaiseEvent(OnAnyError, this);
            if (alive())
                RaiseFailure(t, output.get());
        }
    }
    output.reset();
    if (deleteFile)
        DeleteFileA(t.Settings.OutputFileName.c_str());
    // Raised when ContinueDownload was cleared, as the header handler may do.
    if (alive() && !t.ContinueDownload)
        RaiseEvent(OnDownloadSkipped, this);
}
