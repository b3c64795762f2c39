#include "UltraGlobalResource.h"

#include <cstdlib>
#include <ctime>

#include "Application.h"
#include "ApplicationPaths.h"

std::string InstanceName;
TScopedHandle InstanceMutex;
UINT ReShowWindowMessage = 0;
TfmUltraGlobalRes* fmUltraGlobalRes = nullptr;

namespace {
constexpr DWORD MutexAllAccess = 0x1F0001;
constexpr UINT ReShowTimeout = 10000;
} // namespace

TfmUltraGlobalRes::TfmUltraGlobalRes(TComponent* owner) : TComponent(owner)
{
    SetApplicationPaths();
    FExiting = false;
    ReShowWindowMessage = RegisterWindowMessageA("ProgramReShowWindow");
}

TfmUltraGlobalRes::~TfmUltraGlobalRes()
{
    if (fmUltraGlobalRes == this)
        fmUltraGlobalRes = nullptr;
}

void TfmUltraGlobalRes::SetExiting(bool value)
{
    if (value == FExiting)
        return;
    FExiting = value;
    if (value)
        ReleaseInstanceMutex();
}

bool TfmUltraGlobalRes::InstanceMutexExists()
{
    // The opened handle only answers the question; this process ends soon after.
    const TScopedHandle existing(OpenMutexA(MutexAllAccess, TRUE, InstanceName.c_str()));
    if (existing.IsValid())
        return true;
    // A mutex this process may not open exists all the same: its holder runs.
    if (GetLastError() == ERROR_ACCESS_DENIED)
        return true;
    SetLastError(ERROR_SUCCESS);
    TScopedHandle created(CreateMutexA(nullptr, FALSE, InstanceName.c_str()));
    const DWORD error = GetLastError();
    // Another copy created the mutex since the open failed, or holds one this process may not
    // touch: either way that copy is the running one.
    if (error == ERROR_ALREADY_EXISTS || (!created.IsValid() && error == ERROR_ACCESS_DENIED))
        return true;
    InstanceMutex = std::move(created);
    return false;
}

bool TfmUltraGlobalRes::IsAlreadyRunning(const std::string& windowClassName)
{
    if (!InstanceMutexExists())
        return false;
    const HWND window = FindWindowA(windowClassName.c_str(), nullptr);
    if (window != nullptr) {
        DWORD_PTR ignored = 0;
        SendMessageTimeoutA(window, ReShowWindowMessage, 0, 0, SMTO_BLOCK, ReShowTimeout, &ignored);
        BringWindowToFront(window);
    }
    return true;
}

void TfmUltraGlobalRes::BringWindowToFront(HWND window)
{
    const DWORD foregroundThread = GetWindowThreadProcessId(GetForegroundWindow(), nullptr);
    const DWORD ownThread = GetCurrentThreadId();
    if (AttachThreadInput(ownThread, foregroundThread, TRUE)) {
        const HWND focus = GetFocus();
        SetFocus(window);
        SetForegroundWindow(window);
        if (focus != nullptr)
            AttachThreadInput(ownThread, foregroundThread, FALSE);
    } else {
        SetFocus(window);
        SetForegroundWindow(window);
    }
}

void TfmUltraGlobalRes::ReleaseInstanceMutex()
{
    // The handle stays open: the name must exist until this process has ended.
    if (InstanceMutex.IsValid())
        ReleaseMutex(InstanceMutex.Get());
}

void InitGlobalResource()
{
    if (fmUltraGlobalRes != nullptr)
        return;
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    SetApplicationPaths();
    fmUltraGlobalRes = new TfmUltraGlobalRes(Application);
}
