// The client as Vokaro.exe starts it, with one difference: its main window's skin adapter is
// freed as soon as the window exists. bench/adapter_idle_bench.py runs it against Vokaro.exe
// itself, so that the adapter's idle cost in a running client is the difference of the two.

#include <windows.h>

#include <string>

#include "Application.h"
#include "ApplicationPaths.h"
#include "LirraClient.h"
#include "ServiceSite.h"
#include "SkinAdapter.h"
#include "UltraGlobalResource.h"
#include "UltraLibrary.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    Application = new TApplication(nullptr);
    InitGlobalResource();
    SetApplicationPaths();
    {
        const TUltraLibrary library;
        InstanceName = "LirraClient";
        Application->Initialize();
        Application->SetTitle(std::string(ProductDisplayName) + "(" + ServiceSiteUrl + ")");
        auto* client = Application->CreateForm<TfmLirraClient>();
        TComponent::Free(client->saBrowser);
        client->saBrowser = nullptr;
        Application->Run();
    }
    delete Application;
    return 0;
}
