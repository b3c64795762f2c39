#pragma once
// The global resource object and the single-instance hand-over: the named instance mutex, the
// re-show message, the exit flag, and the forwarding of a second start's command line to the
// window of the running instance.

#include <windows.h>

#include <string>

#include "Component.h"
#include "Handle.h"

// The records a second start sends with WM_COPYDATA.
constexpr ULONG_PTR CopyDataSingleArgument = 1234567;
constexpr ULONG_PTR CopyDataCommandText = 1234568;

class TfmUltraGlobalRes : public TComponent {
    VOKARO_CLASS_NAME(TfmUltraGlobalRes)
public:
    // Computes the paths (no effect once done), clears Exiting and registers the re-show message.
    explicit TfmUltraGlobalRes(TComponent* owner);
    ~TfmUltraGlobalRes() override;

    bool Exiting() const { return FExiting; }
    // Setting it releases the instance mutex, whose name stays until the process ends; only an
    // upgrade restart whose helper could not be started clears it again.
    void SetExiting(bool value);

    // True when another instance holds the mutex; that instance's window of the class, when
    // there is one, is asked to show itself and brought to the front.
    bool IsAlreadyRunning(const std::string& windowClassName);
    // True when a mutex named InstanceName exists, also one this process may not open or one
    // that another copy created at the same moment; otherwise creates it into InstanceMutex.
    bool InstanceMutexExists();
    void BringWindowToFront(HWND window);
    void ReleaseInstanceMutex();

private:
    bool FExiting = false;
};

extern std::string InstanceName;
extern TScopedHandle InstanceMutex;
extern UINT ReShowWindowMessage;
extern TfmUltraGlobalRes* fmUltraGlobalRes;

// Seeds the random generator, computes the paths and creates fmUltraGlobalRes owned by the
// application object, unless it exists.
void InitGlobalResource();

extern std::string TargetClassName;
extern std::string OwnModuleFileName;
extern HWND FoundWindow;

// Hands this process's arguments to the running instance's window.
void ForwardCommandLine();
// EnumWindows callback: stops at the first window of TargetClassName (any letter case) whose
// instance handle names OwnModuleFileName in this process.
BOOL CALLBACK FindInstanceWindowProc(HWND window, LPARAM parameter);
