#include "CustomHttp.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "HttpText.h"
#include "HttpTransfer.h"
#include "InternetUtils.h"

TupCustomHTTP::TupCustomHTTP(TComponent* owner) : TupLoginComponent(owner), FThread(new TupCustomThread(this))
{
    FThread->SetOnException([this](TComponent*) {
        if (OnAnyError)
            OnAnyError(this);
    });
}

TupCustomHTTP::~TupCustomHTTP()
{
    FDestroying = true;
    Abort();
    delete FThread;
}

void TupCustomHTTP::SetTransferBufferSize(uint32_t size)
{
    FTransferBufferSize = std::clamp<uint32_t>(size, 255, std::numeric_limits<int32_t>::max());
}

bool TupCustomHTTP::Start()
{
    if (Busy())
        return false;
    auto transfer = std::make_shared<THTTPTransfer>();
    THTTPTransfer& t = *transfer;
    t.URL = URL;
    t.Agent = Agent;
    t.AcceptTypes = AcceptTypes;
    t.Referer = Referer;
    t.PostData = PostData;
    t.OutputFileName = OutputFileName;
    for (const std::string& line : RequestHeaders)
        t.ExtraHeaders += line + "\r\n";
    t.ExtraHeaders += RangeHeaderLine(Range.StartRange, Range.EndRange);
    t.HTTPUsername = HTTPUsername;
    t.HTTPPassword = HTTPPassword;
    t.ProxyUsername = ProxyUsername;
    t.ProxyPassword = ProxyPassword;
    t.Proxy = Proxy;
    t.Timeouts = Timeouts;
    t.TransferBufferSize = FTransferBufferSize;
    t.HideOutputFile = HideOutputFile;
    t.UseCache = UseCache;
    t.UseCookies = UseCookies;
    t.WantsHeaderInfo = static_cast<bool>(OnHeaderInfo);
    t.WantsProgress = static_cast<bool>(OnDownloadProgress);
    t.WantsAuthorization = static_cast<bool>(OnAuthorizationRequest);
    t.WantsProxyAuthentication = static_cast<bool>(OnProxyAuthenticationRequest);
    t.OnStatusChange = OnStatusChange;
    t.OnRedirected = OnRedirected;
    t.Sender = this;

    FTransfer = transfer;
    FThread->SetOnExecute([this, transfer](TComponent*) { Work(*transfer); });
    FThread->SetOnTerminate([this, transfer](TComponent*) { Complete(transfer); });
    return FThread->Execute();
}

void TupCustomHTTP::Abort()
{
    const std::shared_ptr<THTTPTransfer> transfer = FTransfer;
    if (!transfer)
        return;
    // Cut the worker off first: closing its handles lets it run to its end at once, and its
    // completion must not be handed over while the gate waits for it.
    const bool busy = Busy();
    if (busy)
        FThread->Stop();
    transfer->Gate.Close([&transfer] { transfer->CloseHandles(); });
    if (busy && !FDestroying && OnTransferAborted)
        OnTransferAborted(this);
    transfer->Output.reset();
    transfer->Buffer = {};
}

int32_t TupCustomHTTP::StatusCode() const
{
    return FTransfer ? FTransfer->StatusCode : -1;
}

std::string TupCustomHTTP::URLFileName() const
{
    return ExtractURLFileName(URL);
}

std::string TupCustomHTTP::URLHostName() const
{
    return ExtractURLHost(URL);
}

void TupCustomHTTP::RaiseProgress(THTTPTransfer& t)
{
    t.PercentsDone = CalcPercent(t.BytesRead, t.FileSize);
    t.ElapsedTime = (GetTickCount() - t.StartTick) / 1000;
    // Rounded half to even, the floating-point default.
    const double estimate = std::nearbyint(static_cast<double>(t.FileSize) / t.BytesRead * t.ElapsedTime);
    if (estimate - t.ElapsedTime <= std::numeric_limits<int32_t>::max()) {
        t.EstimatedTimeLeft = static_cast<int32_t>(estimate - t.ElapsedTime);
        t.TransferRate = static_cast<float>(t.BytesRead / 1024.0);
        if (t.ElapsedTime != 0)
            t.TransferRate /= t.ElapsedTime;
    }
    if (OnDownloadProgress)
        OnDownloadProgress(this, t.ContentType, t.FileSize, t.BytesRead, t.ElapsedTime, t.EstimatedTimeLeft,
                           t.PercentsDone, t.TransferRate, t.Output.get());
}

void TupCustomHTTP::Complete(std::shared_ptr<THTTPTransfer> transfer)
{
    THTTPTransfer& t = *transfer;
    t.CloseHandles();
    // Owned here, so that an Abort or a new Start inside a handler cannot free it under us.
    std::unique_ptr<TStream> output = std::move(t.Output);
    if (output)
        output->SetPosition(0);
    bool deleteFile = false;
    if (t.ContinueDownload) {
        if (t.Succeeded && !output && !t.OutputIsFile) {
            if (OnAnyError)
                OnAnyError(this);
        } else if (t.Succeeded && t.OutputIsFile) {
            // The work has closed the file.
            t.Buffer = {};
            if (OnDone)
                OnDone(this, t.ContentType, t.BytesRead, nullptr);
        } else if (t.Succeeded) {
            if (OnDone)
                OnDone(this, t.ContentType, t.BytesRead, output.get());
        } else {
            if (OnAnyError)
                OnAnyError(this);
            if (t.StatusCode == 200) {
                if (OnDoneInterrupted)
                    OnDoneInterrupted(this, t.ContentType, t.FileSize, t.BytesRead, output.get());
            } else if (t.StatusCode == -1) {
                if (OnConnectionFailed)
                    OnConnectionFailed(this);
            } else if (OnHTTPError) {
                OnHTTPError(this, t.StatusCode, output.get());
            }
            deleteFile = t.OutputIsFile;
        }
    }
    output.reset();
    t.Buffer = {};
    if (deleteFile)
        DeleteFileA(t.OutputFileName.c_str());
    if (!t.ContinueDownload && OnDownloadSkipped)
        OnDownloadSkipped(this);
}
