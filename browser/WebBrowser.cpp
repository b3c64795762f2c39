/*
 * Implements TWebBrowser, a control that owns a host window and embeds the browser control in it,
 * with a TBrowserSite as the container. HandleCreated puts the wrapper in the host window's user
 * data, subclasses the top-level window and builds the control; HandleDestroying undoes these
 * steps in reverse. TranslateBrowserMessage routes key messages to the wrapper whose host window
 * is the target or one of its ancestors. When the top-level window is activated or shown, a posted
 * FocusPageMessage UI-activates the page once the window's own handling is done.
 */
#include "Boundary.h"
#include "WebBrowser.h"

#include <commctrl.h>
#include <exdispid.h>
#include <ocidl.h>

#include <algorithm>
#include <vector>

#include "Application.h"
#include "BrowserEmulation.h"
#include "BrowserSite.h"
#include "Bstr.h"
#include "Exceptions.h"
#include "InternetUtilsWin.h"
#include "KeyRoute.h"
#include "NavigationPolicy.h"
#include "PageFocus.h"

namespace {
constexpr const char* HostClassName = "TWebBrowserHost";
// Posted to the host window: the form was activated or shown, the page takes the focus.
constexpr UINT FocusPageMessage = WM_APP + 1;

// The wrappers of this thread, for the message loop's key offer.
std::vector<TWebBrowser*>& LiveBrowsers()
{
    // A function-local static, so the list exists before the first wrapper registers. The
    // constructor adds each wrapper and Unregister removes it.
    static std::vector<TWebBrowser*> browsers;
    return browsers;
}

// The innermost window along the first children: the control's page window.
HWND InnermostChild(HWND window)
{
    // Follows GW_CHILD until a window has no children; a host with no children is returned as it
    // is.
    HWND child = GetWindow(window, GW_CHILD);
    while (child != nullptr) {
        window = child;
        child = GetWindow(window, GW_CHILD);
    }
    return window;
}

bool KeyDown(int key)
{
    // The high bit of GetKeyState: the key was down when the current message was posted.
    return (GetKeyState(key) & 0x8000) != 0;
}

void Check(HRESULT result, const char* what)
{
    // Any success code, S_FALSE included, passes; a failure throws an EOSError that names the step
    // and the HRESULT, so CreateControl stops at the first failed step.
    if (FAILED(result))
        throw EOSError(static_cast<DWORD>(result),
                       Format("Cannot create the web browser: %s (0x%08lX)", what, static_cast<unsigned long>(result)));
}
} // namespace

TWebBrowser::TWebBrowser(TComponent* owner, TWinParent* parent) : TControl(owner)
{
    SetTabStop(true);
    // The wrapper is registered before SetParent, which may create the handle and with it the
    // control. A destructor never runs for an object whose constructor threw, so the catch block
    // must unregister and destroy the handle itself.
    LiveBrowsers().push_back(this);
    try {
        SetParent(parent);
    } catch (...) {
        // The base class cannot close the control: take it all down while this object is whole.
        Unregister();
        DestroyHandle();
        throw;
    }
}

TWebBrowser::~TWebBrowser()
{
    // Unregistered first, so TranslateBrowserMessage cannot reach the wrapper while its handle is
    // being destroyed.
    Unregister();
    DestroyHandle();
}

void TWebBrowser::Unregister()
{
    auto& browsers = LiveBrowsers();
    browsers.erase(std::remove(browsers.begin(), browsers.end(), this), browsers.end());
}

const char* TWebBrowser::WindowClass() const
{
    // The class is registered once per process by a static initializer; a class that already
    // exists counts as registered.
    static const bool registered = [] {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = HostWindowProc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        windowClass.lpszClassName = HostClassName;
        return RegisterClassA(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }();
    (void)registered;
    return HostClassName;
}

void TWebBrowser::HandleCreated()
{
    // The user data lets HostWindowProc find the wrapper; it is set before CreateControl so that
    // size and focus messages sent while the control is built already reach it.
    SetWindowLongPtrA(Handle(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    FRoot = GetAncestor(Handle(), GA_ROOT);
    // Both the subclass id and the reference data are the wrapper, so several wrappers in one
    // top-level window each get their own subclass, and RemoveWindowSubclass removes only this
    // one.
    SetWindowSubclass(FRoot, RootSubclassProc, reinterpret_cast<UINT_PTR>(this), reinterpret_cast<DWORD_PTR>(this));
    CreateControl();
}

void TWebBrowser::HandleDestroying()
{
    // The control is closed while the host window still exists; then the subclass and the user
    // data are removed, so no later message reaches this wrapper.
    CloseControl();
    RemoveWindowSubclass(FRoot, RootSubclassProc, reinterpret_cast<UINT_PTR>(this));
    FRoot = nullptr;
    SetWindowLongPtrA(Handle(), GWLP_USERDATA, 0);
}

void TWebBrowser::CreateControl()
{
    // Once per process, before the control first loads and reads it.
    static const bool declared = DeclareModernDocumentMode();
    (void)declared;

    const HRESULT ole = OleInitialize(nullptr);
    // Every successful OleInitialize, S_FALSE included, needs a matching OleUninitialize. The flag
    // is set before Check can throw, so CloseControl balances only a call that succeeded.
    FOleInitialized = SUCCEEDED(ole);
    Check(ole, "OLE");
    // FSite takes over the reference that new created. The lambda captures this, and Detach clears
    // it during CloseControl.
    FSite.Reset(new TBrowserSite(Handle(), [this](const std::wstring& url) { OpenExternal(url); }));
    // Options chosen before the handle existed are copied into the new site.
    FSite->SetDisabledPopupMenus(FDisabledMenus);
    FSite->SetUserInterfaceOptions(FOptions);
    IOleClientSite* site = static_cast<IOleClientSite*>(FSite.Get());

    Check(CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                           reinterpret_cast<void**>(FObject.Receive())),
          "control");
    // The site is set before DoVerb, so the control can ask for host info and the window context
    // while it activates.
    Check(FObject->SetClientSite(site), "client site");
    FBrowser = TComPtr<IWebBrowser2>::QueryFrom(FObject.Get());
    Check(FBrowser ? S_OK : E_NOINTERFACE, "IWebBrowser2");
    const auto identity = TComPtr<IUnknown>::QueryFrom(FObject.Get());
    // The site keeps a raw pointer and only ever compares it; the local holder releases its own
    // reference when the function ends.
    FSite->SetTopLevel(identity.Get());
    // No drop target: a file dropped on the page must not replace it.
    FBrowser->put_RegisterAsDropTarget(VARIANT_FALSE);

    const auto points = TComPtr<IConnectionPointContainer>::QueryFrom(FObject.Get());
    Check(points ? points->FindConnectionPoint(DIID_DWebBrowserEvents2, FEvents.Receive()) : E_NOINTERFACE,
          "events");
    // Events go to the site's IDispatch, and the cookie is kept for Unadvise.
    Check(FEvents->Advise(static_cast<IDispatch*>(FSite.Get()), &FEventsCookie), "events");

    RECT area{};
    GetClientRect(Handle(), &area);
    Check(FObject->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site, 0, Handle(), &area), "activation");
    FInPlace = TComPtr<IOleInPlaceObject>::QueryFrom(FObject.Get());
    // Kept as the fallback for key translation when the site holds no active object.
    FOwnActiveObject = TComPtr<IOleInPlaceActiveObject>::QueryFrom(FObject.Get());
    ResizeControl();
}

// In the order the control expects: events off, in-place deactivation, close, site cut.
void TWebBrowser::CloseControl()
{
    // Each step checks its holder, so this also handles a control that CreateControl built only in
    // part, and a second call does nothing.
    if (FEvents) {
        FEvents->Unadvise(FEventsCookie);
        FEvents.Reset();
        FEventsCookie = 0;
    }
    FOwnActiveObject.Reset();
    if (FInPlace) {
        FInPlace->InPlaceDeactivate();
        FInPlace.Reset();
    }
    FBrowser.Reset();
    if (FObject) {
        FObject->Close(OLECLOSE_NOSAVE);
        FObject->SetClientSite(nullptr);
        FObject.Reset();
    }
    if (FSite) {
        // The control may keep references of its own to the site; Detach makes them harmless
        // before this reference goes.
        FSite->Detach();
        FSite.Reset();
    }
    if (FOleInitialized) {
        OleUninitialize();
        FOleInitialized = false;
    }
}

void TWebBrowser::ResizeControl()
{
    if (!FInPlace)
        return;
    RECT area{};
    GetClientRect(Handle(), &area);
    // Position and clip are both the host's whole client area; this runs on WM_SIZE and after
    // activation.
    FInPlace->SetObjectRects(&area, &area);
}

bool TWebBrowser::Navigate(const std::wstring& url)
{
    if (!FBrowser)
        return false;
    const TBstr address(url);
    VARIANT empty;
    VariantInit(&empty);
    // VT_EMPTY variants stand for the omitted optional arguments. True means only that the request
    // was accepted; BeforeNavigate2 can still cancel it.
    return SUCCEEDED(FBrowser->Navigate(address.Get(), &empty, &empty, &empty, &empty));
}

void TWebBrowser::SetDisabledPopupMenus(const TContextMenuKinds& kinds)
{
    // Kept in the wrapper so that a site created later gets the same kinds, and passed on at once
    // when a site exists.
    FDisabledMenus = kinds;
    if (FSite)
        FSite->SetDisabledPopupMenus(kinds);
}

void TWebBrowser::SetUserInterfaceOptions(const TUserInterfaceOptions& options)
{
    FOptions = options;
    if (FSite)
        FSite->SetUserInterfaceOptions(options);
}

void TWebBrowser::SendToBack()
{
    if (Handle() != nullptr)
        SetWindowPos(Handle(), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TWebBrowser::BringToFront()
{
    if (Handle() != nullptr)
        SetWindowPos(Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TWebBrowser::FocusPage()
{
    if (!FObject)
        return;
    RECT area{};
    GetClientRect(Handle(), &area);
    // UI activation gives the control the chance to take the focus itself.
    FObject->DoVerb(OLEIVERB_UIACTIVATE, nullptr, static_cast<IOleClientSite*>(FSite.Get()), 0, Handle(), &area);
    const HWND focus = GetFocus();
    // Focus already inside the control's windows is left alone, so a field the user had focused
    // keeps it.
    if (focus != nullptr && IsChild(Handle(), focus))
        return;
    const HWND page = InnermostChild(Handle());
    if (page != focus)
        ::SetFocus(page);
}

bool TWebBrowser::FocusTakesText() const
{
    return PageFocusTakesText(FBrowser.Get());
}

bool TWebBrowser::TranslateKey(MSG& message)
{
    TKeyState state;
    state.Control = KeyDown(VK_CONTROL);
    state.Alt = KeyDown(VK_MENU);
    // Backspace key-down is the only case in which RouteBrowserKey reads EditableFocus, so the
    // document walk runs only for that key.
    state.EditableFocus = message.message == WM_KEYDOWN && message.wParam == VK_BACK && FocusTakesText();
    switch (RouteBrowserKey(message, state)) {
    case TKeyRoute::Drop:
        return true;
    case TKeyRoute::Offer: {
        // The object the site received through SetActiveObject comes first; the object queried at
        // creation is the fallback.
        IOleInPlaceActiveObject* active = FSite ? FSite->ActiveObject() : nullptr;
        if (active == nullptr)
            active = FOwnActiveObject.Get();
        // True means the control used the message, and the caller must not dispatch it again.
        return active != nullptr && active->TranslateAccelerator(&message) == S_OK;
    }
    default:
        return false;
    }
}

void TWebBrowser::OpenExternal(const std::wstring& url)
{
    // The address goes out as ASCII with percent-escaped UTF-8; a handler on OnExternalOpen
    // replaces the default BrowseURL.
    const std::string address = AsciiAddress(url);
    if (OnExternalOpen)
        OnExternalOpen(this, address);
    else
        BrowseURL(address, true);
}

LRESULT CALLBACK TWebBrowser::HostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* browser = reinterpret_cast<TWebBrowser*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    // The user data is null before HandleCreated and after HandleDestroying, and messages then get
    // default handling.
    if (browser == nullptr)
        return DefWindowProcA(window, message, wParam, lParam);
    // Exceptions are reported and stopped here so that none unwinds through the window procedure
    // into system code.
    try {
        switch (message) {
        case WM_SIZE:
            browser->ResizeControl();
            return 0;
        case WM_SETFOCUS:
            browser->FocusPage();
            return 0;
        case FocusPageMessage:
            // The posted message may arrive after the window was deactivated or hidden, so focus
            // is taken only while the top-level window is still active and the host visible.
            if (GetActiveWindow() == browser->FRoot && IsWindowVisible(window))
                browser->FocusPage();
            return 0;
        default:
            break;
        }
    } catch (...) {
        ReportCurrentError();
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK TWebBrowser::RootSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                               DWORD_PTR data)
{
    // The window's own handling runs first. The focus request is posted rather than done at once,
    // so the page takes the focus after activation has finished.
    const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
    // A nonzero HIWORD means the window is minimized, and a minimized activation does not focus
    // the page.
    const bool activated = message == WM_ACTIVATE && LOWORD(wParam) != WA_INACTIVE && HIWORD(wParam) == 0;
    const bool shown = message == WM_SHOWWINDOW && wParam != FALSE;
    if (activated || shown)
        PostMessageA(reinterpret_cast<TWebBrowser*>(data)->Handle(), FocusPageMessage, 0, 0);
    return result;
}

bool TranslateBrowserMessage(MSG& message)
{
    // Non-key messages return false at once. The first wrapper whose host is the target or an
    // ancestor of it decides, and true tells the caller not to dispatch the message.
    if (message.message < WM_KEYFIRST || message.message > WM_KEYLAST)
        return false;
    for (TWebBrowser* browser : LiveBrowsers()) {
        const HWND host = browser->Handle();
        if (host != nullptr && (message.hwnd == host || IsChild(host, message.hwnd)))
            return browser->TranslateKey(message);
    }
    return false;
}
