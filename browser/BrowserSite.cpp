/*
 * Implements TBrowserSite, one reference-counted COM object that the control reaches through six
 * interfaces, each a cast of this. The control asks the site for its window, rectangles and host
 * flags, and calls Invoke for each DWebBrowserEvents2 event. Invoke sends the three events it
 * handles to helpers that read arguments through Argument and set the event's Cancel flag. Most
 * in-place and UI calls only answer S_OK, S_FALSE or E_NOTIMPL. After Detach the site keeps no
 * window: GetWindow fails, CanInPlaceActivate refuses and SetActiveObject stores nothing.
 */
#include "BrowserSite.h"

#include <exdispid.h>

#include <utility>

#include "NavigationPolicy.h"

namespace {
// Event arguments arrive last first; an argument may be a reference to a variant.
const VARIANT* Argument(const DISPPARAMS& params, UINT fromLast)
{
    // rgvarg holds the arguments in reverse order, so index 0 is the last argument; for
    // BeforeNavigate2's seven, index 6 is pDisp and index 0 is Cancel. A missing array or an index
    // at or past cArgs gives null, so callers can read without checking the count first.
    if (params.rgvarg == nullptr || fromLast >= params.cArgs)
        return nullptr;
    const VARIANT* value = &params.rgvarg[fromLast];
    // Events pass some arguments as VT_BYREF|VT_VARIANT; one level of reference is followed so
    // callers test the inner variant's type.
    if (value->vt == (VT_BYREF | VT_VARIANT))
        value = value->pvarVal;
    return value;
}

// A missing argument, a non-string or a null BSTR gives an empty string; the length comes from
// SysStringLen, so embedded null characters are kept.
std::wstring ArgumentText(const DISPPARAMS& params, UINT fromLast)
{
    const VARIANT* value = Argument(params, fromLast);
    if (value == nullptr || value->vt != VT_BSTR || value->bstrVal == nullptr)
        return {};
    return std::wstring(value->bstrVal, SysStringLen(value->bstrVal));
}

// No reference is added: the caller only borrows the pointer for the length of the event call.
IDispatch* ArgumentDispatch(const DISPPARAMS& params, UINT fromLast)
{
    const VARIANT* value = Argument(params, fromLast);
    return value != nullptr && value->vt == VT_DISPATCH ? value->pdispVal : nullptr;
}

// Only a by-reference VT_BOOL with a target is written; an argument of any other shape is left
// alone and the event goes ahead.
void Cancel(const DISPPARAMS& params, UINT fromLast)
{
    const VARIANT* value = Argument(params, fromLast);
    if (value != nullptr && value->vt == (VT_BYREF | VT_BOOL) && value->pboolVal != nullptr)
        *value->pboolVal = VARIANT_TRUE;
}

// BeforeNavigate2(pDisp, URL, Flags, TargetFrameName, PostData, Headers, Cancel)
constexpr UINT BeforeNavigateArguments = 7;
// NewWindow3(ppDisp, Cancel, dwFlags, bstrUrlContext, bstrUrl)
constexpr UINT NewWindowArguments = 5;
// WindowClosing(IsChildWindow, Cancel)
constexpr UINT WindowClosingArguments = 2;
} // namespace

// The object starts with one reference (FReferences is 1), which belongs to whoever called new.
TBrowserSite::TBrowserSite(HWND host, TExternalOpen externalOpen)
    : FHost(host), FExternalOpen(std::move(externalOpen))
{
}

// The control may still hold references after the wrapper lets go of its own, so the object can
// outlive the window. Clearing these fields makes late calls harmless, and clearing FExternalOpen
// means a late NewWindow3 event no longer calls the callback the wrapper supplied.
void TBrowserSite::Detach()
{
    FHost = nullptr;
    FTopLevel = nullptr;
    FExternalOpen = nullptr;
    FActiveObject.Reset();
}

STDMETHODIMP TBrowserSite::QueryInterface(REFIID iid, void** object)
{
    if (object == nullptr)
        return E_POINTER;
    // IUnknown maps to the IOleClientSite base, so the object always gives the same identity
    // pointer. The two window interfaces each come from a different base (in-place site or frame),
    // and the event interface DIID_DWebBrowserEvents2 is answered with the IDispatch base that
    // Advise receives.
    if (iid == IID_IUnknown || iid == IID_IOleClientSite)
        *object = static_cast<IOleClientSite*>(this);
    else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceSite)
        *object = static_cast<IOleInPlaceSite*>(this);
    else if (iid == IID_IOleInPlaceUIWindow || iid == IID_IOleInPlaceFrame)
        *object = static_cast<IOleInPlaceFrame*>(this);
    else if (iid == IID_IDocHostUIHandler)
        *object = static_cast<IDocHostUIHandler*>(this);
    else if (iid == IID_IOleCommandTarget)
        *object = static_cast<IOleCommandTarget*>(this);
    else if (iid == IID_IDispatch || iid == DIID_DWebBrowserEvents2)
        *object = static_cast<IDispatch*>(this);
    else {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // Each successful query hands out a new reference that the caller must Release.
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) TBrowserSite::AddRef()
{
    return static_cast<ULONG>(InterlockedIncrement(&FReferences));
}

STDMETHODIMP_(ULONG) TBrowserSite::Release()
{
    const LONG references = InterlockedDecrement(&FReferences);
    // The destructor is private, so the last Release is the only way the object ends.
    if (references == 0)
        delete this;
    return static_cast<ULONG>(references);
}

STDMETHODIMP TBrowserSite::SaveObject() { return E_NOTIMPL; }

STDMETHODIMP TBrowserSite::GetMoniker(DWORD, DWORD, IMoniker** moniker)
{
    if (moniker != nullptr)
        *moniker = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP TBrowserSite::GetContainer(IOleContainer** container)
{
    if (container != nullptr)
        *container = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP TBrowserSite::ShowObject() { return S_OK; }
STDMETHODIMP TBrowserSite::OnShowWindow(BOOL) { return S_OK; }
STDMETHODIMP TBrowserSite::RequestNewObjectLayout() { return E_NOTIMPL; }

STDMETHODIMP TBrowserSite::GetWindow(HWND* window)
{
    if (window == nullptr)
        return E_POINTER;
    *window = FHost;
    // After Detach FHost is null: the out value is null and E_FAIL tells the control there is no
    // window.
    return FHost != nullptr ? S_OK : E_FAIL;
}

STDMETHODIMP TBrowserSite::ContextSensitiveHelp(BOOL) { return E_NOTIMPL; }

STDMETHODIMP TBrowserSite::CanInPlaceActivate() { return FHost != nullptr ? S_OK : S_FALSE; }
STDMETHODIMP TBrowserSite::OnInPlaceActivate() { return S_OK; }
STDMETHODIMP TBrowserSite::OnUIActivate() { return S_OK; }

STDMETHODIMP TBrowserSite::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, RECT* position,
                                            RECT* clip, OLEINPLACEFRAMEINFO* frameInfo)
{
    // All five out pointers are required. The frame handed out is this object, and the control
    // must release it; no separate document window is offered.
    if (frame == nullptr || document == nullptr || position == nullptr || clip == nullptr || frameInfo == nullptr)
        return E_POINTER;
    *frame = static_cast<IOleInPlaceFrame*>(this);
    // Balances the reference the control takes over with *frame.
    AddRef();
    *document = nullptr;
    // Position and clip are both the host's whole client area, or an empty rectangle once the site
    // is detached.
    RECT client{};
    if (FHost != nullptr)
        GetClientRect(FHost, &client);
    *position = client;
    *clip = client;
    frameInfo->cb = sizeof(OLEINPLACEFRAMEINFO);
    frameInfo->fMDIApp = FALSE;
    // The frame window is the top-level window that holds the host.
    frameInfo->hwndFrame = FHost != nullptr ? GetAncestor(FHost, GA_ROOT) : nullptr;
    frameInfo->haccel = nullptr;
    frameInfo->cAccelEntries = 0;
    return S_OK;
}

STDMETHODIMP TBrowserSite::Scroll(SIZE) { return E_NOTIMPL; }
STDMETHODIMP TBrowserSite::OnUIDeactivate(BOOL) { return S_OK; }

STDMETHODIMP TBrowserSite::OnInPlaceDeactivate()
{
    // With no active object stored, ActiveObject returns null and the wrapper's key translation
    // falls back to the object it queried itself.
    FActiveObject.Reset();
    return S_OK;
}

STDMETHODIMP TBrowserSite::DiscardUndoState() { return E_NOTIMPL; }
STDMETHODIMP TBrowserSite::DeactivateAndUndo() { return E_NOTIMPL; }
STDMETHODIMP TBrowserSite::OnPosRectChange(const RECT*) { return S_OK; }

// The client has no tool bars: the control gets no border space.
STDMETHODIMP TBrowserSite::GetBorder(RECT*) { return INPLACE_E_NOTOOLSPACE; }
STDMETHODIMP TBrowserSite::RequestBorderSpace(const BORDERWIDTHS*) { return INPLACE_E_NOTOOLSPACE; }

STDMETHODIMP TBrowserSite::SetBorderSpace(const BORDERWIDTHS* widths)
{
    // A null request asks for no border space and is granted; any real widths are refused, as in
    // GetBorder and RequestBorderSpace.
    return widths == nullptr ? S_OK : INPLACE_E_NOTOOLSPACE;
}

STDMETHODIMP TBrowserSite::SetActiveObject(IOleInPlaceActiveObject* activeObject, LPCOLESTR)
{
    // The site takes its own reference. A null activeObject empties the holder and releases the
    // old one, and after Detach nothing is kept at all.
    FActiveObject = TComPtr<IOleInPlaceActiveObject>::AddRefTo(FHost != nullptr ? activeObject : nullptr);
    return S_OK;
}

STDMETHODIMP TBrowserSite::InsertMenus(HMENU, OLEMENUGROUPWIDTHS*) { return E_NOTIMPL; }
STDMETHODIMP TBrowserSite::SetMenu(HMENU, HOLEMENU, HWND) { return S_OK; }
STDMETHODIMP TBrowserSite::RemoveMenus(HMENU) { return S_OK; }
STDMETHODIMP TBrowserSite::SetStatusText(LPCOLESTR) { return S_OK; }
STDMETHODIMP TBrowserSite::EnableModeless(BOOL) { return S_OK; }
// The frame has no accelerators of its own, so it handles no key.
STDMETHODIMP TBrowserSite::TranslateAccelerator(MSG*, WORD) { return S_FALSE; }

// S_FALSE lets the control show its own menu for that kind.
STDMETHODIMP TBrowserSite::ShowContextMenu(DWORD menuId, POINT*, IUnknown*, IDispatch*)
{
    // S_OK: the host has dealt with the menu, so the control shows none.
    return ContextMenuDisabled(FDisabledMenus, menuId) ? S_OK : S_FALSE;
}

STDMETHODIMP TBrowserSite::GetHostInfo(DOCHOSTUIINFO* info)
{
    if (info == nullptr)
        return E_POINTER;
    // The structure must reach past dwDoubleClick, the last field written; a smaller one is
    // refused with E_INVALIDARG.
    if (info->cbSize < offsetof(DOCHOSTUIINFO, dwDoubleClick) + sizeof(info->dwDoubleClick))
        return E_INVALIDARG;
    // The flags are worked out from FOptions on each call, so options set later take effect the
    // next time the control asks.
    info->dwFlags = HostFlags(FOptions);
    info->dwDoubleClick = DOCHOSTUIDBLCLK_DEFAULT;
    return S_OK;
}

// The client shows no menus or tool bars of the control's.
STDMETHODIMP TBrowserSite::ShowUI(DWORD, IOleInPlaceActiveObject*, IOleCommandTarget*, IOleInPlaceFrame*,
                                  IOleInPlaceUIWindow*)
{
    return S_OK;
}

STDMETHODIMP TBrowserSite::HideUI() { return S_OK; }
STDMETHODIMP TBrowserSite::UpdateUI() { return S_OK; }
STDMETHODIMP TBrowserSite::OnDocWindowActivate(BOOL) { return S_OK; }
STDMETHODIMP TBrowserSite::OnFrameWindowActivate(BOOL) { return S_OK; }
STDMETHODIMP TBrowserSite::ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) { return S_OK; }

// The message loop has filtered the keys already; the rest is the control's.
STDMETHODIMP TBrowserSite::TranslateAccelerator(LPMSG, const GUID*, DWORD) { return S_FALSE; }

STDMETHODIMP TBrowserSite::GetOptionKeyPath(LPOLESTR* key, DWORD)
{
    if (key != nullptr)
        *key = nullptr;
    // S_FALSE with a null key: the site names no registry key of its own.
    return S_FALSE;
}

STDMETHODIMP TBrowserSite::GetDropTarget(IDropTarget*, IDropTarget** replacement)
{
    if (replacement != nullptr)
        *replacement = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP TBrowserSite::GetExternal(IDispatch** external)
{
    if (external != nullptr)
        *external = nullptr;
    // No window.external object is offered to the page's scripts.
    return S_FALSE;
}

STDMETHODIMP TBrowserSite::TranslateUrl(DWORD, LPWSTR, LPWSTR* translated)
{
    if (translated != nullptr)
        *translated = nullptr;
    return S_FALSE;
}

STDMETHODIMP TBrowserSite::FilterDataObject(IDataObject*, IDataObject** replacement)
{
    if (replacement != nullptr)
        *replacement = nullptr;
    return S_FALSE;
}

STDMETHODIMP TBrowserSite::QueryStatus(const GUID* group, ULONG count, OLECMD* commands, OLECMDTEXT*)
{
    // Only the document-host command group is answered. Within it, a command gets the supported
    // and enabled flags only when it is OLECMDID_SHOWSCRIPTERROR; every other command gets zero.
    if (group == nullptr || *group != DocHostCommandGroup)
        return OLECMDERR_E_UNKNOWNGROUP;
    if (commands == nullptr)
        return E_POINTER;
    for (ULONG i = 0; i < count; ++i)
        commands[i].cmdf = commands[i].cmdID == OLECMDID_SHOWSCRIPTERROR ? OLECMDF_SUPPORTED | OLECMDF_ENABLED : 0;
    return S_OK;
}

STDMETHODIMP TBrowserSite::Exec(const GUID* group, DWORD id, DWORD, VARIANT*, VARIANT* out)
{
    if (group == nullptr || *group != DocHostCommandGroup)
        return OLECMDERR_E_UNKNOWNGROUP;
    if (id != OLECMDID_SHOWSCRIPTERROR)
        return OLECMDERR_E_NOTSUPPORTED;
    // A script error shows no dialog; the page's scripts go on running.
    if (out != nullptr) {
        // The out variant may already hold a value; VariantClear frees it before the boolean is
        // written.
        VariantClear(out);
        out->vt = VT_BOOL;
        out->boolVal = VARIANT_TRUE;
    }
    return S_OK;
}

STDMETHODIMP TBrowserSite::GetTypeInfoCount(UINT* count)
{
    if (count == nullptr)
        return E_POINTER;
    *count = 0;
    return S_OK;
}

STDMETHODIMP TBrowserSite::GetTypeInfo(UINT, LCID, ITypeInfo** info)
{
    if (info != nullptr)
        *info = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP TBrowserSite::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return E_NOTIMPL; }

STDMETHODIMP TBrowserSite::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*)
{
    // An event with no parameters is acknowledged and ignored. Invoke returns S_OK whether or not
    // it acted.
    if (params == nullptr)
        return S_OK;
    switch (id) {
    case DISPID_BEFORENAVIGATE2:
        BeforeNavigate(*params);
        break;
    case DISPID_NEWWINDOW3:
        NewWindow(*params);
        break;
    case DISPID_WINDOWCLOSING:
        // A page's window.close() would leave the client without its body.
        if (params->cArgs == WindowClosingArguments)
            Cancel(*params, 0);
        break;
    default:
        break;
    }
    return S_OK;
}

void TBrowserSite::BeforeNavigate(const DISPPARAMS& params)
{
    // Each helper checks the argument count first, so an event of an unexpected shape is ignored
    // and never read out of range.
    if (params.cArgs != BeforeNavigateArguments)
        return;
    // Index 6 is pDisp, the frame that navigates, and index 5 is the URL. Only navigations of the
    // top window are checked: a frame may still load any address. Example: the top window going to
    // a file: address is cancelled, while the same address inside an iframe goes ahead.
    if (IsTopLevel(ArgumentDispatch(params, 6)) && !IsAllowedTopLevelAddress(ArgumentText(params, 5)))
        Cancel(params, 0);
}

void TBrowserSite::NewWindow(const DISPPARAMS& params)
{
    if (params.cArgs != NewWindowArguments)
        return;
    // Index 3 is Cancel, so every new window is refused. Index 0 is bstrUrl, which goes to the
    // callback; an empty URL, or a callback cleared by Detach, opens nothing.
    Cancel(params, 3);
    const std::wstring url = ArgumentText(params, 0);
    if (FExternalOpen && !url.empty())
        FExternalOpen(url);
}

bool TBrowserSite::IsTopLevel(IDispatch* frame) const
{
    // A navigation that does not say where it happens is held to the window's rule.
    if (frame == nullptr)
        return true;
    // The frame's IUnknown is compared with the control's IUnknown stored by SetTopLevel. COM
    // fixes identity only for IUnknown, so raw IDispatch pointers cannot be compared.
    const TComPtr<IUnknown> identity = TComPtr<IUnknown>::QueryFrom(frame);
    return identity.Get() == FTopLevel;
}
