#include <windows.h>

#include "Application.h"
#include "ApplicationPaths.h"
#include "Boundary.h"
#include "LirraClient.h"
#include "ServiceSite.h"
#include "UltraGlobalResource.h"
#include "UltraLibrary.h"

namespace {
// The application object and the global resource object, which computes the paths before
// anything else reads them.
class TClientModules {
public:
    TClientModules()
    {
        Application = new TApplication(nullptr);
        try {
            InitGlobalResource();
            SetApplicationPaths();
        } catch (...) {
            ReportCurrentError();
            ExitProcess(1);
        }
    }
    ~TClientModules()
    {
        delete Application;
        Application = nullptr;
    }
    TClientModules(const TClientModules&) = delete;
    TClientModules& operator=(const TClientModules&) = delete;
};

// Releases the instance mutex however the start ends.
class TInstanceMutexRelease {
public:
    TInstanceMutexRelease() = default;
    ~TInstanceMutexRelease() { fmUltraGlobalRes->ReleaseInstanceMutex(); }
    TInstanceMutexRelease(const TInstanceMutexRelease&) = delete;
    TInstanceMutexRelease& operator=(const TInstanceMutexRelease&) = delete;
};

void Start()
{
    Application->Initialize();
    const TInstanceMutexRelease release;
    if (fmUltraGlobalRes->IsAlreadyRunning("TfmLirraClient")) {
        TargetClassName = "TfmLirraClient";
        ForwardCommandLine();
        Application->Terminate();
        return;
    }
    Application->SetTitle(std::string(ProductDisplayName) + "(" + ServiceSiteUrl + ")");
    Application->CreateForm<TfmLirraClient>();
    Application->Run();
}
} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    // The program's modules start here rather than in static constructors, whose order across
    // files is not fixed: the paths first, then the foundation library, whose start parses the
    // command line into GlobalCommandLine. They end in reverse order when WinMain returns.
    const TClientModules clientModules;
    const TUltraLibrary library;

    InstanceMutex.Reset();
    InstanceName = "LirraClient";
    try {
        Start();
    } catch (...) {
        // Whatever escapes the start or the message loop ends the process quietly.
    }
    return 0;
}
