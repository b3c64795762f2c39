/*
 * The About box is loaded from the "TFMABOUT" design resource and filled with the application
 * name, the version of the running executable and SiteUrl. ShowAbout creates the handle, fills the
 * labels, centres the box and shows it modally; a call while it is visible only brings it forward.
 * fmAbout refers to the single instance and is cleared by its destructor. The window procedure
 * paints a fixed background colour and shows a hand cursor over the address label.
 */
#include "About.h"

#include "ApplicationPaths.h"
#include "ClientDesigns.h"
#include "FormLoader.h"
#include "MainWindowLayout.h"
#include "UltraOsSystem.h"
#include "UltraShellModules.h"

// Set by the code that creates the box; the destructor clears it only while it still points to
// that instance.
TfmAbout* fmAbout = nullptr;

namespace {
const COLORREF AboutBackground = 0xE3DFE0;
} // namespace

TfmAbout::TfmAbout(TComponent* owner) : TForm(owner)
{
    BindEvent("lbUrlClick", &TfmAbout::lbUrlClick);
    BindComponent("lbProgramName", lbProgramName);
    BindComponent("lbVersion", lbVersion);
    BindComponent("lbUrl", lbUrl);
    BindComponent("sBevel1", sBevel1);
    BindComponent("btnOk", btnOk);
}

TfmAbout::~TfmAbout()
{
    DestroyHandle();
    if (fmAbout == this)
        fmAbout = nullptr;
}

void TfmAbout::ReadDesign()
{
    RegisterClientDesignClasses();
    LoadFormDesignResource(*this, "TFMABOUT");
}

void TfmAbout::ShowAbout(HWND owner)
{
    // The handle has to exist before Visible() and Handle() are read and before the labels take
    // text.
    CreateHandle();
    if (Visible()) {
        SetForegroundWindow(Handle());
        return;
    }
    lbProgramName->SetText(AppName);
    ShowVersion();
    lbUrl->SetText(SiteUrl);
    CentreOn(owner);
    ShowModal();
}

void TfmAbout::ShowVersion()
{
    // The version is read from the path of the running executable; GetModuleFileNameA with a null
    // module gives that path.
    TUltraVersion version(this);
    char fileName[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, fileName, MAX_PATH);
    version.SetFileName(fileName);
    lbVersion->SetText(version.VersionTitle());
}

void TfmAbout::lbUrlClick(TComponent*)
{
    // The label holds SiteUrl, set in ShowAbout, and its text is handed to RunProgram to open.
    RunProgram(lbUrl->Text(), "", "", SW_SHOWNORMAL);
}

void TfmAbout::CentreOn(HWND owner)
{
    RECT area;
    // Falls back to the work area of the owner's monitor, or of the primary monitor, when the
    // owner is null, hidden or minimised, or when its rectangle cannot be read.
    if (owner == nullptr || !IsWindowVisible(owner) || IsIconic(owner) || !GetWindowRect(owner, &area)) {
        MONITORINFO monitor = {};
        monitor.cbSize = sizeof(monitor);
        GetMonitorInfoA(MonitorFromWindow(owner, MONITOR_DEFAULTTOPRIMARY), &monitor);
        area = monitor.rcWork;
    }
    const TEdgeRect placed = CentredInWorkArea(Width(), Height(), {area.left, area.top, area.right, area.bottom});
    MoveTo(placed.Left, placed.Top);
}

LRESULT TfmAbout::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND: {
        RECT client;
        GetClientRect(Handle(), &client);
        // The brush is created for each erase and deleted straight after. Returning 1 reports the
        // background as erased, so the default erase does not paint over it.
        const HBRUSH brush = CreateSolidBrush(AboutBackground);
        FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
        DeleteObject(brush);
        return 1;
    }
    case WM_SETCURSOR:
        // The address is a link: the hand over it.
        if (lbUrl != nullptr && reinterpret_cast<HWND>(wParam) == lbUrl->Handle()) {
            SetCursor(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_HAND)));
            return TRUE;
        }
        break;
    default:
        break;
    }
    return TForm::WndProc(message, wParam, lParam);
}
