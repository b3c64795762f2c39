// The end of a download: the finished wizard, the checks on what arrived, and the hand-over to
// the helper or the clean-up.
#include "DownloadFolder.h"
#include "DownloadRules.h"
#include "EngineWindow.h"
#include "Exceptions.h"
#include "FileStream.h"
#include "HelperFile.h"
#include "InternetUtilsWin.h"
#include "UltraOsSystem.h"
#include "UpgradeEngine.h"

namespace {

// Waits a little for input, then dispatches what is pending; false once the message loop has
// been told to end (the quit message is put back for it).
bool DispatchPendingMessages()
{
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));
            return false;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return true;
}

bool IsExecutableFile(const std::string& path)
{
    uint8_t head[ExecutableHeadSize];
    try {
        TFileStream file(path, TFileMode::OpenRead);
        return IsPortableExecutable(head, static_cast<size_t>(file.Read(head, sizeof head)));
    } catch (const EFOpenError&) {
        return false;
    }
}

// The file version of its version resource, most significant number first; 0 when it has none.
uint64_t FileVersion(const std::string& path)
{
    try {
        const TUltraFileVersion version(path);
        const TUltraFixedFileInfo* fixed = version.FixedFileInfo();
        return fixed == nullptr ? 0 : (static_cast<uint64_t>(fixed->FileVersionMS) << 32) | fixed->FileVersionLS;
    } catch (...) {
        return 0;
    }
}

bool EndsWithExe(const std::string& name)
{
    return name.size() >= 4 && SameFileName(name.substr(name.size() - 4), ".exe");
}

} // namespace

void TupUpgradeEngine::FinishUpgrade()
{
    FWindow->StopTimer(StallTimer);
    const std::weak_ptr<char> life = FLife;
    if (FUi.WizardExists()) {
        FUi.ShowFinishedPage();
        if (FUi.WizardVisible())
            while (FUi.WizardExists()) {
                FUi.BringWizardToFront();
                if (!DispatchPendingMessages() || life.expired())
                    return;
            }
        if (FAborted)
            return;
    }
    // Checked and written before the end is announced: the caller prepares to end the program.
    if (RestartNeeded && !PrepareRestart())
        return;
    if (OnEndUpgrade)
        OnEndUpgrade(this);
    if (life.expired())
        return;
    if (!RestartNeeded) {
        FHelper.reset();
        DeleteDownloadedFiles();
    } else if (FHelper || PrepareRestart()) {
        RunSelfUpgrader("+" + FRestartParams + std::to_string(static_cast<int>(FOfferMethod)));
    }
}

bool TupUpgradeEngine::PrepareRestart()
{
    if (!DownloadedProgramAcceptable()) {
        DeleteDownloadedFiles();
        FAborted = true;
        if (OnAborted)
            OnAborted(this);
        return false;
    }
    FHelper = std::make_unique<THelperFile>(GetModuleHandleA(nullptr));
    if (FHelper->Written())
        return true;
    // The downloads stay for a later try.
    FHelper.reset();
    FAborted = true;
    if (OnAborted)
        OnAborted(this);
    return false;
}

bool TupUpgradeEngine::DownloadedProgramAcceptable() const
{
    const std::string folder = ProgramFolder();
    std::vector<std::string> programs;
    for (const std::string& name : ListDownloads(folder)) {
        const std::string stem = name.substr(0, name.size() - 5);
        if (EndsWithExe(stem))
            programs.push_back(stem);
    }
    // The helper runs any of them as the setup program or puts it in place of the program.
    for (const std::string& program : programs)
        if (!IsExecutableFile(folder + program + ".uTMP"))
            return false;
    if (FOfferMethod != umSelfUpgrade)
        return true;
    // The program's own name, when it came, is the one that replaces the program; otherwise
    // the helper takes the first it lists, so each must be newer.
    const uint64_t running = FileVersion(ProgramPath);
    for (const std::string& program : programs)
        if (SameFileName(program, ProgramPath))
            return FileVersion(folder + program + ".uTMP") > running;
    for (const std::string& program : programs)
        if (FileVersion(folder + program + ".uTMP") <= running)
            return false;
    return true;
}

void TupUpgradeEngine::RunSelfUpgrader(const std::string& argument)
{
    const std::unique_ptr<THelperFile> helper = std::move(FHelper);
    if (!helper->Start(ProgramPath, argument)) {
        FAborted = true;
        if (OnAborted)
            OnAborted(this);
        return;
    }
    if (OnDoOwnCloseAppMethod)
        OnDoOwnCloseAppMethod(this);
    else
        CloseApplication();
}

void TupUpgradeEngine::DeleteDownloadedFiles()
{
    const std::string folder = ProgramFolder();
    for (const std::string& name : ListDownloads(folder))
        DeleteDownload(folder + name);
}
