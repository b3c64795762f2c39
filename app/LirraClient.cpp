#include "LirraClient.h"

#include "Application.h"
#include "ApplicationPaths.h"
#include "Boundary.h"
#include "Exceptions.h"
#include "LirraDataModule.h"
#include "ServiceSite.h"
#include "UltraCmdLine.h"
#include "UltraGlobalResource.h"

TfmLirraClient* fmLirraClient = nullptr;

namespace {
const char* const DebugSwitch = "_DEBUG_";
}

TfmLirraClient::TfmLirraClient(TComponent* owner) : TForm(owner)
{
    fmLirraClient = this;
    FStyle = WS_POPUP | WS_CLIPCHILDREN | WS_MINIMIZEBOX;
    FPosition = TPosition::poScreenCenter;
    SetCaption(std::string(ProductDisplayName) + "(" + SiteHostName(ServiceSiteUrl) + ")");
    SetClientSize(736, 345);
    OnCreate = [this](TComponent* sender) { FormCreate(sender); };
    OnResize = [this](TComponent* sender) { FormResize(sender); };
    OnCloseQuery = [this](TComponent* sender, bool& canClose) { FormCloseQuery(sender, canClose); };
}

TfmLirraClient::~TfmLirraClient()
{
    if (fmLirraClient == this)
        fmLirraClient = nullptr;
}

void TfmLirraClient::FormCreate(TComponent*)
{
    InitMainWindow();
    if (GlobalCommandLine != nullptr && GlobalCommandLine->FindParam(DebugSwitch) != nullptr)
        MakeSizeable();
}

void TfmLirraClient::InitMainWindow()
{
    OldWindowProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(Handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(MainWindowHook)));
    SiteUrl = ServiceSiteUrl;
    AppName = Caption();
    // The values are applied once, by the set-up; a download that arrives later takes effect
    // at the next start.
    new TdmLirra(this, TLirraSettingsPlaces{AppPath, SettingsFileName, UserDataPath + IniFileName, SiteUrl});
    dmLirra->LoadSettings();
    dmLirra->Settings->DownloadFixedSettings();
    UpdateTitle();
    Dragging = false;
}

// Adds a sizing frame around the client area, which keeps its size.
void TfmLirraClient::MakeSizeable()
{
    const int width = ClientWidth();
    const int height = ClientHeight();
    FStyle |= WS_THICKFRAME;
    SetWindowLongPtrA(Handle(), GWL_STYLE, static_cast<LONG_PTR>(FStyle));
    SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetClientSize(width, height);
}

void TfmLirraClient::UpdateTitle()
{
    if (GlobalCommandLine != nullptr && GlobalCommandLine->HasParam(DebugSwitch))
        SetCaption(Format("%s - [%d x %d]", AppName.c_str(), ClientWidth(), ClientHeight()));
    else
        SetCaption(Format("%s", AppName.c_str()));
    Application->SetTitle(AppName);
}

void TfmLirraClient::FormResize(TComponent*)
{
    UpdateTitle();
}

void TfmLirraClient::FormCloseQuery(TComponent*, bool& CanClose)
{
    CanClose = fmUltraGlobalRes != nullptr && fmUltraGlobalRes->Exiting();
    if (!CanClose)
        Hide();
}

void TfmLirraClient::actShowPlayerExecute(TComponent*)
{
    Show();
    if (IsIconic(Handle()))
        ShowWindow(Handle(), SW_RESTORE);
}

void TfmLirraClient::actExitExecute(TComponent*)
{
    if (fmUltraGlobalRes != nullptr)
        fmUltraGlobalRes->SetExiting(true);
    Close();
    ShutdownMainWindow();
    ExitProcess(0);
}

void TfmLirraClient::ShutdownMainWindow()
{
    if (OldWindowProc != nullptr && Handle() != nullptr)
        SetWindowLongPtrA(Handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(OldWindowProc));
}

LRESULT TfmLirraClient::MainWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == ReShowWindowMessage) {
        actShowPlayerExecute(this);
        return 0;
    }
    return CallWindowProcA(OldWindowProc, Handle(), message, wParam, lParam);
}

LRESULT CALLBACK TfmLirraClient::MainWindowHook(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* form = dynamic_cast<TfmLirraClient*>(TForm::FromHandle(window));
    if (form == nullptr || form->OldWindowProc == nullptr)
        return DefWindowProcA(window, message, wParam, lParam);
    return AtBoundary<LRESULT>(0, [&] { return form->MainWindowProc(message, wParam, lParam); });
}

LRESULT TfmLirraClient::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && HIWORD(wParam) == 0) {
        switch (LOWORD(wParam)) {
        case cmShowPlayer:
            actShowPlayerExecute(this);
            return 0;
        case cmExit:
            actExitExecute(this);
            return 0;
        default:
            break;
        }
    }
    return TForm::WndProc(message, wParam, lParam);
}
