/*
 * The main client window is a skinned form hosting a web browser that shows the service's home
 * page, with a caption strip, a tray icon and menu, and an upgrade checker. ReadDesign builds the
 * tray menu, icon, skin adapter and home-retry timer. FormCreate records the caption-bar design
 * positions, hooks the strip, subclasses the window, loads the skin and settings, then creates the
 * browser and navigates home. Closing hides to the tray unless the global resource form reports
 * exiting; Exit sets that flag and ends the process.
 */
#include "LirraClient.h"

#include <commctrl.h>

#include "About.h"
#include "Application.h"
#include "ApplicationPaths.h"
#include "Boundary.h"
#include "ClientDesigns.h"
#include "ClientStrings.h"
#include "Exceptions.h"
#include "FormLoader.h"
#include "GlobalSkin.h"
#include "LirraDataModule.h"
#include "MainUpgradeHost.h"
#include "MainWindowLayout.h"
#include "OnlineUpgradeCenter.h"
#include "ServiceSite.h"
#include "UltraCmdLine.h"
#include "UltraGlobalResource.h"
#include "UltraShellModules.h"

TfmLirraClient* fmLirraClient = nullptr;

namespace {
const char* const DebugSwitch = "_DEBUG_";
// How often a visible window tries its home page again after a failed load.
constexpr unsigned HomeRetryIntervalMs = 60000;

// Two passes: the first call measures the wide characters needed and the second fills them. Empty
// text returns early because MultiByteToWideChar fails on a zero length.
std::wstring WideFromAnsi(const std::string& text)
{
    if (text.empty())
        return std::wstring();
    const int size = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), &wide[0], size);
    return wide;
}

// The work area of the monitor holding the window, or of the primary monitor when it is on none.
TEdgeRect WorkAreaOf(HWND window)
{
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoA(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor);
    return {monitor.rcWork.left, monitor.rcWork.top, monitor.rcWork.right, monitor.rcWork.bottom};
}

// Reads through dmLirra, so it is used only after InitMainWindow has created the data module and
// loaded the settings.
TLirraGeneralSetting& FixedGeneral()
{
    return *dmLirra->Settings->FixedSettings()->General;
}
} // namespace

TfmLirraClient::TfmLirraClient(TComponent* owner) : TForm(owner)
{
    // Set at construction so the global is valid while the design loads and its events run.
    fmLirraClient = this;
    BindEvent("FormCreate", &TfmLirraClient::FormCreate);
    BindEvent("FormDestroy", &TfmLirraClient::FormDestroy);
    BindEvent("FormResize", &TfmLirraClient::FormResize);
    BindEvent("FormCloseQuery", &TfmLirraClient::FormCloseQuery);
    BindEvent("btnCloseClick", &TfmLirraClient::btnCloseClick);
    BindEvent("btnMinimizeClick", &TfmLirraClient::btnMinimizeClick);
    BindEvent("btnOptionClick", &TfmLirraClient::btnOptionClick);
    BindEvent("actShowPlayerExecute", &TfmLirraClient::actShowPlayerExecute);
    BindEvent("actAboutExecute", &TfmLirraClient::actAboutExecute);
    BindEvent("actExitExecute", &TfmLirraClient::actExitExecute);
    BindComponent("pnlCaption", pnlCaption);
    BindComponent("lbCaption", lbCaption);
    BindComponent("btnClose", btnClose);
    BindComponent("btnMinimize", btnMinimize);
    BindComponent("btnOption", btnOption);
    BindComponent("alPlayer", alPlayer);
    BindComponent("actExit", actExit);
    BindComponent("actAbout", actAbout);
    BindComponent("actShowPlayer", actShowPlayer);
    BindComponent("dsfMain", dsfMain);
}

TfmLirraClient::~TfmLirraClient()
{
    if (fmLirraClient == this)
        fmLirraClient = nullptr;
}

void TfmLirraClient::ReadDesign()
{
    RegisterClientDesignClasses();
    LoadFormDesignResource(*this, "TFMLIRRACLIENT");
    btnClose->LoadImages("BTNCLOSENORMAL", "BTNCLOSEHOT", "BTNCLOSEPRESSED");
    btnMinimize->LoadImages("BTNMINIMIZENORMAL", "BTNMINIMIZEHOT", "BTNMINIMIZEPRESSED");
    btnOption->LoadImages("BTNOPTIONNORMAL", "BTNOPTIONHOT", "BTNOPTIONPRESSED");
    // The caption panel's mouse events drive the window drag, starting only on a left button
    // press.
    pnlCaption->OnMouseDown = [this](TComponent* s, TMouseButton b, int x, int y) { pnlCaptionMouseDown(s, b, x, y); };
    pnlCaption->OnMouseMove = [this](TComponent* s, TMouseButton b, int x, int y) { pnlCaptionMouseMove(s, b, x, y); };
    pnlCaption->OnMouseUp = [this](TComponent* s, TMouseButton b, int x, int y) { pnlCaptionMouseUp(s, b, x, y); };
    dsfMain->SetBorderIcons(biMinimize);
    CreateTrayMenu();
    tiMain = new TSkinTrayIcon(this);
    tiMain->SetName("tiMain");
    tiMain->LoadIconResource("TRAYICON");
    tiMain->SetPopupMenu(pmTray);
    tiMain->OnDblClick = [this](TComponent* sender) { tiMainDblClick(sender); };
    dsfMain->SetTrayIcon(tiMain);
    CreateSkinAdapter();
    // Every minute a visible, non-minimised window reloads its home page if the last load failed.
    // OnShow does the same check at once when the window appears again.
    FHomeRetryTimer = new TTimer(this);
    FHomeRetryTimer->SetInterval(HomeRetryIntervalMs);
    FHomeRetryTimer->OnTimer = [this](TComponent*) {
        if (Visible() && !IsIconic(Handle()))
            RetryFailedHomePage();
    };
    OnShow = [this](TComponent*) { RetryFailedHomePage(); };
}

// Skins the standard controls named in its lists; the window holds none today, so the lists stay
// empty and the adapter hooks nothing and runs no timer. Made with the design so that it is
// loaded with the form's controls.
void TfmLirraClient::CreateSkinAdapter()
{
    saBrowser = new TskSkinAdapter(this);
    saBrowser->SetName("saBrowser");
    saBrowser->SetAutoAddNames(true);
    saBrowser->SetTabsBGTransparent(false);
}

// The tray menu: the hidden show item and its separator, the site, About, feedback and Exit.
void TfmLirraClient::CreateTrayMenu()
{
    pmTray = new TSkinPopupMenu(this);
    pmTray->SetName("pmTray");
    pmTray->SetAutoHotkeys(false);
    pmTray->SetAutoLineReduction(false);
    const auto item = [this](const char* name) {
        auto* menuItem = new TSkinMenuItem(this, pmTray);
        menuItem->SetName(name);
        return menuItem;
    };
    item("N3")->SetAction(actShowPlayer);
    TSkinMenuItem* separator = item("N2");
    separator->SetCaption("-");
    separator->SetVisible(false);
    TSkinMenuItem* site = item("N5");
    site->SetCaption(LoadResourceString(IDS_MENU_SITE));
    site->OnClick = [this](TComponent* sender) { N5Click(sender); };
    item("N4")->SetAction(actAbout);
    TSkinMenuItem* feedback = item("A1");
    feedback->SetCaption(LoadResourceString(IDS_MENU_FEEDBACK));
    feedback->OnClick = [this](TComponent* sender) { A1Click(sender); };
    item("N1")->SetCaption("-");
    TSkinMenuItem* exitItem = item("E1");
    exitItem->SetAction(actExit);
    exitItem->SetCaption(LoadResourceString(IDS_MENU_EXIT));
}

void TfmLirraClient::FormCreate(TComponent*)
{
    // The design positions are recorded before any resize so LayOutCaptionBar can anchor the
    // buttons to the right edge from them. FCaptionBarKnown lets earlier resizes skip that layout.
    FCaptionDesignWidth = pnlCaption->Width();
    FOptionDesignLeft = btnOption->Left();
    FMinimizeDesignLeft = btnMinimize->Left();
    FCloseDesignLeft = btnClose->Left();
    FCaptionBarKnown = true;
    HookCaptionStrip();
    InitMainWindow();
    SetupMainWindow();
    // Only with the debug switch does the window become sizeable.
    if (GlobalCommandLine != nullptr && GlobalCommandLine->FindParam(DebugSwitch) != nullptr)
        dsfMain->SetSizeable(true);
}

void TfmLirraClient::InitMainWindow()
{
    // MainWindowHook replaces the window procedure; the previous one is kept for forwarding and
    // restored in ShutdownMainWindow. Messages arriving before OldWindowProc is stored go to
    // DefWindowProcA.
    OldWindowProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(Handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(MainWindowHook)));
    SiteUrl = ServiceSiteUrl;
    // AppName takes the design caption here. Once it is non-empty, SetApplicationPaths no longer
    // changes it.
    AppName = Caption();
    // Must precede UseGlobalSkin, which dereferences fmGlobal.
    EnsureGlobalForm();
    UseGlobalSkin();
    // The values are applied once, by the set-up; a download that arrives later takes effect
    // at the next start.
    new TdmLirra(this, TLirraSettingsPlaces{AppPath, SettingsFileName, UserDataPath + IniFileName, SiteUrl});
    // Local settings are loaded before the fixed settings are downloaded.
    dmLirra->LoadSettings();
    dmLirra->Settings->DownloadFixedSettings();
    CreateUpgradeCenter();
    UpdateTitle();
    Dragging = false;
}

void TfmLirraClient::UseGlobalSkin()
{
    TSkinData* skin = fmGlobal->sdFull;
    pnlCaption->SetSkinData(skin);
    btnClose->SetSkinData(skin);
    btnMinimize->SetSkinData(skin);
    btnOption->SetSkinData(skin);
    pmTray->SetSkinData(skin);
    dsfMain->SetSkinData(skin);
    saBrowser->SetSkinData(skin);
}

void TfmLirraClient::SetupMainWindow()
{
    CreateBrowser();
    tiMain->SetIconVisible(true);
    Browser->SetAlign(alClient);
    const TLirraGeneralSetting& general = FixedGeneral();
    // The stored client size passes through SaneClientSize against the current monitor's work area
    // before it is applied.
    const TClientSize size = SaneClientSize(general.ClientWidth, general.ClientHeight, WorkAreaOf(Handle()));
    SetClientSize(size.Width, size.Height);
    // Centring comes after sizing because it uses the new Width and Height.
    PlaceInWorkArea();
    ApplyTitleColor();
    NavigateHome();
}

void TfmLirraClient::PlaceInWorkArea()
{
    const TEdgeRect placed = CentredInWorkArea(Width(), Height(), WorkAreaOf(Handle()));
    MoveTo(placed.Left, placed.Top);
}

void TfmLirraClient::CreateBrowser()
{
    // The skinned controls paint through off-screen bitmaps of their own; the window itself is
    // never composited, which would disturb the page's painting.
    Browser = new TWebBrowser(this, this);
    Application->SetMessageFilter(TranslateBrowserMessage);
    Browser->SetDisabledPopupMenus({rcmAll});
    Browser->SetUserInterfaceOptions(Browser->UserInterfaceOptions()
                                     + TUserInterfaceOptions{DontUse3DBorders, DontUseScrollBars,
                                                             ForceFlatScrollBars, DisableFrameSetBorder});
    Browser->SendToBack();
    // The watch is attached before NavigateHome, so a failure of the very first load is recorded.
    FHomePageWatch.Reset(new THomePageWatch(Browser->ControlInterface()));
}

void TfmLirraClient::NavigateHome()
{
    Navigate(HomePage(FixedGeneral().HomeUrl, ServiceSiteUrl));
}

void TfmLirraClient::Navigate(const std::string& address)
{
    // Does nothing before CreateBrowser has made the browser.
    if (Browser != nullptr)
        Browser->Navigate(WideFromAnsi(address));
}

void TfmLirraClient::UpdateTitle()
{
    // With the debug switch the caption shows the client size, for example "Client - [800 x 600]".
    // FormResize refreshes it on every resize.
    if (GlobalCommandLine != nullptr && GlobalCommandLine->HasParam(DebugSwitch))
        SetCaption(Format("%s - [%d x %d]", AppName.c_str(), ClientWidth(), ClientHeight()));
    else
        SetCaption(Format("%s", AppName.c_str()));
    Application->SetTitle(AppName);
    // The tray hint follows the caption.
    tiMain->SetHint(Caption());
}

void TfmLirraClient::ApplyTitleColor()
{
    lbCaption->SetColor(static_cast<TColor>(FixedGeneral().TitleBkgndColor));
}

void TfmLirraClient::LayOutCaptionBar()
{
    // Resizes that come before FormCreate has recorded the design positions leave the bar alone.
    if (!FCaptionBarKnown)
        return;
    const int width = ClientWidth();
    pnlCaption->SetBounds(pnlCaption->Left(), pnlCaption->Top(), CaptionStripWidth(FCaptionDesignWidth, width),
                          pnlCaption->Height());
    const auto place = [width](TSkinButton* button, int designLeft) {
        button->SetBounds(RightAnchoredLeft(designLeft, width), button->Top(), button->Width(), button->Height());
    };
    place(btnOption, FOptionDesignLeft);
    place(btnMinimize, FMinimizeDesignLeft);
    place(btnClose, FCloseDesignLeft);
}

void TfmLirraClient::FormResize(TComponent*)
{
    LayOutCaptionBar();
    UpdateTitle();
}

void TfmLirraClient::FormCloseQuery(TComponent*, bool& CanClose)
{
    // Closing is allowed only while fmUltraGlobalRes reports exiting; any other close request
    // hides or minimises the window instead.
    CanClose = fmUltraGlobalRes != nullptr && fmUltraGlobalRes->Exiting();
    if (CanClose)
        return;
    // Without an icon in the tray nothing could bring a hidden window back.
    if (tiMain->Added())
        tiMain->HideMainWindow();
    else
        ShowWindow(Handle(), SW_MINIMIZE);
}

void TfmLirraClient::FormDestroy(TComponent*)
{
    if (FHomePageWatch)
        FHomePageWatch->Disconnect();
    // The watch is disconnected first, so the blank page's navigation is not recorded.
    Navigate("about:blank");
    if (fmOnlineUpgradeCenter != nullptr)
        fmOnlineUpgradeCenter->StopChecking();
}

void TfmLirraClient::CreateUpgradeCenter()
{
    // Only one upgrade center is made per process, and it has no owner component.
    if (fmOnlineUpgradeCenter != nullptr)
        return;
    fmOnlineUpgradeCenter = new TfmOnlineUpgradeCenter(nullptr, MainUpgradeHost());
    fmOnlineUpgradeCenter->OnRestarted = [this](TComponent* sender) { ShowAfterRestartNotice(sender); };
    fmOnlineUpgradeCenter->StartChecking();
}

void TfmLirraClient::ShowAfterRestartNotice(TComponent*)
{
    // The resource text is a format whose one %s takes AppName.
    const std::string text = Format(LoadResourceString(IDS_RESTART_NOTICE).c_str(), AppName.c_str());
    tiMain->ShowBalloonHint(AppName, text, bfInfo);
}

void TfmLirraClient::RetryFailedHomePage()
{
    if (FHomePageWatch && FHomePageWatch->Failed())
        NavigateHome();
}

void TfmLirraClient::btnCloseClick(TComponent*)
{
    Close();
}

void TfmLirraClient::btnMinimizeClick(TComponent*)
{
    dsfMain->SetWindowState(wsMinimized);
}

void TfmLirraClient::btnOptionClick(TComponent*)
{
    // A point just below the button's lower-left corner in its client coordinates, converted to
    // screen so the menu opens under the button.
    POINT point = {0, btnOption->Height() + 1};
    ClientToScreen(btnOption->Handle(), &point);
    pmTray->Popup(point.x, point.y);
}

void TfmLirraClient::tiMainDblClick(TComponent* Sender)
{
    actShowPlayerExecute(Sender);
}

void TfmLirraClient::actShowPlayerExecute(TComponent*)
{
    tiMain->ShowMainWindow();
}

void TfmLirraClient::actAboutExecute(TComponent*)
{
    if (fmAbout == nullptr)
        fmAbout = new TfmAbout(Application);
    fmAbout->ShowAbout(Handle());
}

void TfmLirraClient::actExitExecute(TComponent*)
{
    // The exiting flag is set first so that FormCloseQuery lets Close through instead of hiding to
    // the tray. The window procedure is then restored and the tray icon removed before ExitProcess
    // ends the process.
    if (fmUltraGlobalRes != nullptr)
        fmUltraGlobalRes->SetExiting(true);
    Close();
    ShutdownMainWindow();
    ExitProcess(0);
}

void TfmLirraClient::N5Click(TComponent*)
{
    OpenUrl(ServiceSiteUrl, false, true);
}

void TfmLirraClient::A1Click(TComponent*)
{
    OpenUrl(FeedbackAddress(FeedbackForumUrl, ProductDisplayName), false, true);
}

void TfmLirraClient::pnlCaptionMouseDown(TComponent*, TMouseButton Button, int, int)
{
    if (Button != mbLeft)
        return;
    Dragging = true;
    POINT cursor;
    GetCursorPos(&cursor);
    // The cursor's offset from the window's top-left corner in screen coordinates. Window at
    // (100,50) with the cursor at (130,60) gives (30,10); a cursor at (230,60) then puts the
    // window at (200,50).
    DragOffsetX = cursor.x - Left();
    DragOffsetY = cursor.y - Top();
    // Capturing the mouse keeps move and up events coming to the strip when the cursor leaves it.
    SetCapture(pnlCaption->Handle());
}

void TfmLirraClient::pnlCaptionMouseMove(TComponent*, TMouseButton, int, int)
{
    if (!Dragging)
        return;
    POINT cursor;
    GetCursorPos(&cursor);
    // One move, so that the skin form's snapping sees where the window is going.
    MoveTo(cursor.x - DragOffsetX, cursor.y - DragOffsetY);
}

void TfmLirraClient::pnlCaptionMouseUp(TComponent*, TMouseButton, int, int)
{
    if (Dragging)
        EndDrag();
}

void TfmLirraClient::EndDrag()
{
    Dragging = false;
    // The capture is released only while the strip still holds it.
    if (GetCapture() == pnlCaption->Handle())
        ReleaseCapture();
}

// A drag ends when the strip loses the mouse capture, whoever takes it.
void TfmLirraClient::HookCaptionStrip()
{
    // Subclass id 1 carries this form as reference data, which CaptionStripProc reads back.
    SetWindowSubclass(pnlCaption->Handle(), CaptionStripProc, 1, reinterpret_cast<DWORD_PTR>(this));
}

LRESULT CALLBACK TfmLirraClient::CaptionStripProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                                  DWORD_PTR data)
{
    if (message == WM_CAPTURECHANGED)
        reinterpret_cast<TfmLirraClient*>(data)->Dragging = false;
    else if (message == WM_NCDESTROY)
        RemoveWindowSubclass(window, CaptionStripProc, 1);
    return DefSubclassProc(window, message, wParam, lParam);
}

void TfmLirraClient::ShutdownMainWindow()
{
    // The original procedure is put back only when one was saved and the handle exists.
    if (OldWindowProc != nullptr && Handle() != nullptr)
        SetWindowLongPtrA(Handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(OldWindowProc));
    tiMain->SetIconVisible(false);
    tiMain->SetEnabled(false);
    if (fmOnlineUpgradeCenter != nullptr)
        fmOnlineUpgradeCenter->StopChecking();
}

LRESULT TfmLirraClient::MainWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // ReShowWindowMessage brings the window back from the tray; every other message goes to the
    // original window procedure.
    if (message == ReShowWindowMessage) {
        actShowPlayerExecute(this);
        return 0;
    }
    return CallWindowProcA(OldWindowProc, Handle(), message, wParam, lParam);
}

LRESULT CALLBACK TfmLirraClient::MainWindowHook(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A window that is not this form, or a form whose old procedure is not yet stored, gets
    // default handling.
    auto* form = dynamic_cast<TfmLirraClient*>(TForm::FromHandle(window));
    if (form == nullptr || form->OldWindowProc == nullptr)
        return DefWindowProcA(window, message, wParam, lParam);
    return AtBoundary<LRESULT>(0, [&] { return form->MainWindowProc(message, wParam, lParam); });
}

LRESULT TfmLirraClient::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_QUERYENDSESSION:
        // A tray program never holds up the end of the session.
        return TRUE;
    case WM_ENDSESSION:
        // A non-zero wParam means the session really ends, so the program exits; otherwise it
        // keeps running.
        if (wParam != 0)
            actExitExecute(this);
        return 0;
    case WM_COMMAND:
        // Only menu commands (HIWORD 0, lParam 0) with cmShowPlayer or cmExit are handled here;
        // control notifications fall through to the form.
        if (HIWORD(wParam) == 0 && lParam == 0 && LOWORD(wParam) == cmShowPlayer) {
            actShowPlayerExecute(this);
            return 0;
        }
        if (HIWORD(wParam) == 0 && lParam == 0 && LOWORD(wParam) == cmExit) {
            actExitExecute(this);
            return 0;
        }
        break;
    default:
        break;
    }
    return TForm::WndProc(message, wParam, lParam);
}
