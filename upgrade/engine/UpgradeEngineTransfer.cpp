// The check and the downloads: the information file, then each file of the offer in turn,
// driven by the transfer's events.
#include <algorithm>

#include "Boundary.h"
#include "DownloadFolder.h"
#include "DownloadRules.h"
#include "EngineWindow.h"
#include "Exceptions.h"
#include "InternetUtils.h"
#include "InternetUtilsWin.h"
#include "Stream.h"
#include "UpgradeEngine.h"

namespace {


// Sizes the text from the stream's reported size, with a negative size taken as 0. It then rewinds
// and shrinks the text to the count that Read returns, so a short read yields a shorter text
// rather than trailing zero bytes.
std::string ReadAll(TStream& stream)
{
    std::string text(static_cast<size_t>(std::max<int64_t>(stream.Size(), 0)), '\0');
    stream.SetPosition(0);
    text.resize(static_cast<size_t>(stream.Read(text.data(), static_cast<int64_t>(text.size()))));
    return text;
}

} // namespace

void TupUpgradeEngine::AttachTransferHandlers()
{
    OnHeaderInfo = [this](TComponent*, const std::string&, const std::string&, const std::string&,
                          const std::string&, const std::string&, uint64_t fileSize, double, double lastModified,
                          double, bool& continueDownload) {
        const THandlerScope scope(*this);
        HeaderInfo(fileSize, lastModified, continueDownload);
    };
    OnDone = [this](TComponent*, const std::string&, uint64_t bytesRead, TStream* stream) { Done(stream, bytesRead); };
    // A skipped transfer of the information file counts as a missing information file. A skipped
    // transfer of an offered file moves on to the next file, because DownloadNextFile(false)
    // advances the index.
    OnDownloadSkipped = [this](TComponent*) {
        if (FReadingInfo)
            InfoFileMissing();
        else
            DownloadNextFile(false);
    };
    OnDownloadProgress = [this](TComponent*, const std::string&, uint64_t fileSize, uint64_t bytesRead,
                                uint32_t elapsed, int32_t left, uint8_t percent, float rate, TStream*) {
        const THandlerScope scope(*this);
        DownloadProgress(fileSize, bytesRead, elapsed, left, percent, rate);
    };
    OnDoneInterrupted = [this](TComponent*, const std::string&, uint64_t, uint64_t, TStream*) {
        // Clearing the mark makes a SilentFailureNote already posted for this transfer find no
        // match in CheckSilentFailure, so the failure is handled here and only once.
        FSilentFailure = 0;
        LoseConnection();
    };
    OnConnectionFailed = [this](TComponent*) {
        FSilentFailure = 0;
        HostUnreachable();
    };
    OnHTTPError = [this](TComponent*, int32_t statusCode, TStream*) {
        FSilentFailure = 0;
        HTTPError(statusCode);
    };
    OnAuthorizationRequest = [this](TComponent*, const std::string& realm, bool& tryAgain) {
        const THandlerScope scope(*this);
        AuthorizationRequest(realm, tryAgain);
    };
    // A failure that no specific event follows (an output file that could not be created) must
    // end the upgrade all the same; the note arrives after the whole completion.
    OnAnyError = [this](TComponent*) {
        // The mark and the posted note carry the same serial. The note acts later only if neither
        // a specific error event nor a newer transfer has changed FSilentFailure or
        // FTransferSerial in between.
        FSilentFailure = FTransferSerial;
        FWindow->Post(SilentFailureNote, FTransferSerial);
    };
}

void TupUpgradeEngine::CheckSilentFailure(WPARAM transferSerial)
{
    // A stale note is ignored. For example, a note is posted with serial 5, then OnHTTPError
    // resets FSilentFailure to 0, so 5 != 0 and the note returns here. It also waits while Busy()
    // holds.
    if (transferSerial != FSilentFailure || transferSerial != FTransferSerial || Busy())
        return;
    FSilentFailure = 0;
    if (FReadingInfo)
        InfoFileMissing();
    else
        LoseFile(StatusCode());
}

void TupUpgradeEngine::ProcessInfoFile(TStream& stream)
{
    const std::string text = ReadAll(stream);
    FUpgradeFiles = GetInfoFiles(text);
    const std::string& ownVersion = VersionControl == byDate ? VersionDate : VersionNumber;
    // There is no offer when the information file's version is not newer or when it lists no
    // files.
    if (!IsNewerVersion(text, VersionControl, ownVersion) || FUpgradeFiles.empty()) {
        // A handler may destroy the engine; an expired FLife shows this, and then no member is
        // touched afterwards.
        const std::weak_ptr<char> life = FLife;
        if (OnNoUpdateAvailable)
            OnNoUpdateAvailable(this);
        if (!life.expired() && !FAutoStarted && ShowMessages.Contains(mNoUpdateAvailable))
            FUi.ShowUpgradeError(Text(24));
        return;
    }
    const std::string message = GetInfoValue(text, "message", true);
    FOfferedVersion = GetInfoValue(text, VersionControl == byDate ? "date" : "version", false);
    FOfferMethod = GetInfoMethod(text);
    // The offer is accepted unless OnBeginUpgrade clears canUpgrade or the user, when asked,
    // declines.
    bool canUpgrade = true;
    const std::weak_ptr<char> life = FLife;
    if (OnBeginUpgrade)
        OnBeginUpgrade(this, message, FOfferMethod, FUpgradeFiles, canUpgrade);
    if (life.expired())
        return;
    if (!canUpgrade || (ShowMessages.Contains(mAskUpgrade) && !FUi.AskUpgrade(message))) {
        if (OnLaterUpgrade)
            OnLaterUpgrade(this);
        return;
    }
    // The redirect method opens the first listed entry as a page and downloads nothing.
    if (FOfferMethod == umRedirectToURL) {
        if (OpenOfferPage)
            OpenOfferPage(FUpgradeFiles.front());
    }
    else
        DownloadNextFile(true);
}

void TupUpgradeEngine::InfoFileMissing()
{
    const std::weak_ptr<char> life = FLife;
    if (OnNoInfoFile)
        OnNoInfoFile(this);
    if (!life.expired() && ShowMessages.Contains(mNoInfoFile))
        FUi.ShowUpgradeError(Text(25));
}

void TupUpgradeEngine::DownloadNextFile(bool first)
{
    // The first call leaves information-file mode, restarts at index 0 and clears leftover
    // downloads. Each later call advances by one.
    if (first) {
        SetReadingInfo(false);
        FFileIndex = 0;
        // The helper installs every ".uTMP" file it finds: none may be left from an earlier try.
        DeleteDownloadedFiles();
        if (Wizard.Enabled)
            FUi.ShowUpgradeWizard(*this);
    } else {
        ++FFileIndex;
    }
    // With 3 files, the call after the third file finishes sets the index to 3, which is not below
    // 3, so the upgrade is finished instead of fetching.
    if (FFileIndex >= FUpgradeFiles.size()) {
        FinishUpgrade();
        return;
    }
    const std::string url = FUpgradeFiles[FFileIndex];
    if (FUi.WizardExists())
        FUi.ShowFileStart(url, static_cast<int>(FFileIndex + 1), static_cast<int>(FUpgradeFiles.size()));
    URL = url;
    const std::string name = ExtractURLFileName(url);
    // A name IsSafeDownloadName rejects leaves the local name empty. This loses the file with
    // error code 0 just below.
    FLocalFileName = IsSafeDownloadName(name) ? ProgramFolder() + name + ".uTMP" : std::string();
    OutputFileName = FLocalFileName;
    // A name the file system refuses, or a folder that takes no file, loses the file before
    // anything is fetched.
    if (FLocalFileName.empty() || !CanCreateFile(FLocalFileName)) {
        LoseFile(0);
        return;
    }
    // A transfer that cannot start is reported as a lost connection, which stops the whole
    // upgrade.
    if (!StartTransfer())
        LoseConnection();
}

void TupUpgradeEngine::HeaderInfo(uint64_t fileSize, double lastModified, bool& continueDownload)
{
    // Any header counts as activity for the stall timer.
    FLastActivityTick = GetTickCount();
    if (FReadingInfo) {
        // For the information file, the only check is the announced size against MaxInfoFileSize.
        if (fileSize > MaxInfoFileSize)
            continueDownload = false;
        return;
    }
    FFileTime = lastModified;
    FAnnouncedSize = fileSize;
    if (FUi.WizardExists())
        FUi.ShowFileSize(static_cast<double>(fileSize) / 1024);
    // Files are compared by size only in this mode, only when a size was announced, and only when
    // at least two files are offered.
    if (MiscFilesUpgrade == mfuOnlyIfSizeDifferent && fileSize != 0 && FUpgradeFiles.size() >= 2) {
        // Drops the five characters of ".uTMP" to get the path of the installed file. The running
        // program is never skipped, and an existing file of equal size is.
        const std::string target = FLocalFileName.substr(0, FLocalFileName.size() - 5);
        if (!SameFileName(target, ProgramPath) && GetFileAttributesA(target.c_str()) != INVALID_FILE_ATTRIBUTES)
            continueDownload = static_cast<int64_t>(fileSize) != GetFileSize64(target);
    }
    // The handler sees the decision so far and may overturn it.
    if (OnFileStart)
        OnFileStart(this, URL, fileSize, FFileTime, continueDownload);
}

void TupUpgradeEngine::DownloadProgress(uint64_t fileSize, uint64_t bytesRead, uint32_t elapsed, int32_t left,
                                        uint8_t percent, float rate)
{
    // Only new bytes count as activity, so repeated progress reports without data do not hold off
    // the stall timer.
    if (bytesRead != FLastBytesRead) {
        FLastBytesRead = bytesRead;
        FLastActivityTick = GetTickCount();
    }
    if (FReadingInfo) {
        // An information file that grows past the limit while arriving is aborted and reported
        // missing.
        if (bytesRead > MaxInfoFileSize) {
            Abort();
            InfoFileMissing();
        }
        return;
    }
    const size_t count = FUpgradeFiles.size();
    // The current file adds percent / count in whole numbers. For example, 50 percent of one of 4
    // files adds 12.
    const auto total = static_cast<uint8_t>(CalcPercent(FFileIndex, count) + percent / count);
    const std::weak_ptr<char> life = FLife;
    if (OnProgress)
        OnProgress(this, URL, fileSize, bytesRead, elapsed, left, percent, total, rate);
    if (!life.expired() && FUi.WizardExists())
        FUi.ShowProgress(percent, total, rate, left);
}

void TupUpgradeEngine::Done(TStream* stream, uint64_t bytesRead)
{
    if (!FReadingInfo) {
        FileDone(stream, bytesRead);
        return;
    }
    // A missing stream or an oversized body means no usable information file.
    if (stream == nullptr || bytesRead > MaxInfoFileSize)
        InfoFileMissing();
    else
        ProcessInfoFile(*stream);
}

void TupUpgradeEngine::FileDone(TStream* stream, uint64_t bytesRead)
{
    // A body without an announced length arrives in memory.
    if (stream != nullptr && !WriteDownload(FLocalFileName, ReadAll(*stream))) {
        LoseFile(StatusCode());
        return;
    }
    const int64_t onDisk = GetFileSize64(FLocalFileName);
    // The file is complete only if the size on disk equals bytesRead and, when a length was
    // announced, that length too. For example, announced 1000 and read 800 fails, so the file is
    // deleted and the connection counts as lost.
    const bool complete = onDisk >= 0 && static_cast<uint64_t>(onDisk) == bytesRead
                          && (FAnnouncedSize == 0 || FAnnouncedSize == bytesRead);
    if (!complete) {
        DeleteDownload(FLocalFileName);
        LoseConnection();
        return;
    }
    // A zero FFileTime means no modification time was reported, and the file keeps its own times.
    if (FFileTime != 0)
        SetFileTimes(FLocalFileName, -1, FFileTime, FFileTime);
    const std::weak_ptr<char> life = FLife;
    if (OnFileDone)
        OnFileDone(this, FLocalFileName);
    if (!life.expired())
        DownloadNextFile(false);
}

void TupUpgradeEngine::LoseFile(int32_t errorCode)
{
    // The default is to cancel. A handler may choose to continue, but when mLostFile is set the
    // user's answer replaces the handler's.
    bool continueUpgrade = false;
    const std::weak_ptr<char> life = FLife;
    if (OnLostFile)
        OnLostFile(this, URL, errorCode, continueUpgrade);
    if (life.expired())
        return;
    if (ShowMessages.Contains(mLostFile))
        continueUpgrade = FUi.AskLostFile(Format(Text(28).c_str(), URLFileName().c_str()),
                                          Text(21) + " #" + std::to_string(errorCode));
    if (continueUpgrade)
        DownloadNextFile(false);
    else
        CancelUpgrade();
}

void TupUpgradeEngine::HTTPError(int32_t statusCode)
{
    if (FReadingInfo)
        InfoFileMissing();
    else
        LoseFile(statusCode);
}

void TupUpgradeEngine::LoseConnection()
{
    // Every lost connection stops the upgrade unless a handler destroyed the engine.
    const std::weak_ptr<char> life = FLife;
    if (OnConnLost)
        OnConnLost(this);
    if (life.expired())
        return;
    if (ShowMessages.Contains(mConnLost))
        FUi.ShowUpgradeError(Text(30));
    StopUpgrade();
}

void TupUpgradeEngine::HostUnreachable()
{
    const std::string host = URLHostName();
    const std::weak_ptr<char> life = FLife;
    if (OnHostUnreachable)
        OnHostUnreachable(this, URL, host);
    if (life.expired())
        return;
    // An automatic check shows no message; after stopping, it clears FAutoCheckRunning and has the
    // timer updated at the boundary.
    const bool retry = FAutoStarted;
    if (!retry && ShowMessages.Contains(mHostUnreachable))
        FUi.ShowUpgradeError(Format(Text(26).c_str(), ("http://" + host + "'").c_str()));
    StopUpgrade();
    if (!retry)
        return;
    // The automatic check tries again later; a refused timer is reported here, so that the
    // transfer's own completion still runs to its end.
    FAutoCheckRunning = false;
    AtBoundary([this] { UpdateAutoCheckTimer(); });
}

void TupUpgradeEngine::AuthorizationRequest(const std::string& realm, bool& tryAgain)
{
    const std::weak_ptr<char> life = FLife;
    if (OnPasswordRequest)
        OnPasswordRequest(this, realm, tryAgain);
    // The handler's request to retry stands as it is. Only when it declines and mPasswordRequest
    // is set does the password box decide, and a refusal cancels the upgrade.
    if (life.expired() || tryAgain || !ShowMessages.Contains(mPasswordRequest))
        return;
    tryAgain = FUi.AskPassword(*this, URLFileName());
    if (!tryAgain)
        CancelUpgrade();
}
