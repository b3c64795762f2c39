/*
 * A COM event sink on a web browser's DWebBrowserEvents2 connection point that tracks whether the
 * top-level navigation failed. The constructor advises the sink and Invoke reacts to three
 * navigation events, ignoring the rest. Disconnect unadvises and releases the browser. The
 * reference count starts at one for the creator, and Release deletes the object at zero.
 */
#include "HomePageWatch.h"

#include <exdispid.h>

// The browser's IUnknown is kept because COM identity comparison needs IUnknown pointers;
// IsTopLevel compares against it.
THomePageWatch::THomePageWatch(IWebBrowser2* browser) : FBrowser(TComPtr<IUnknown>::QueryFrom(browser))
{
    const auto container = TComPtr<IConnectionPointContainer>::QueryFrom(browser);
    // Without a container or connection point FConnection stays empty, and the watch never hears
    // an event, so Failed stays false.
    if (!container || FAILED(container->FindConnectionPoint(DIID_DWebBrowserEvents2, FConnection.Receive())))
        return;
    // A failed Advise drops the connection, so Disconnect does not unadvise a cookie that was
    // never issued.
    if (FAILED(FConnection->Advise(static_cast<IDispatch*>(this), &FCookie)))
        FConnection.Reset();
}

void THomePageWatch::Disconnect()
{
    if (FConnection)
        FConnection->Unadvise(FCookie);
    FConnection.Reset();
    FBrowser.Reset();
}

bool THomePageWatch::IsTopLevel(const VARIANT& frame) const
{
    IDispatch* dispatch = nullptr;
    // The frame may arrive by value or by reference.
    if (frame.vt == VT_DISPATCH)
        dispatch = frame.pdispVal;
    else if (frame.vt == (VT_DISPATCH | VT_BYREF) && frame.ppdispVal != nullptr)
        dispatch = *frame.ppdispVal;
    const auto identity = TComPtr<IUnknown>::QueryFrom(dispatch);
    // A subframe's dispatch resolves to a different IUnknown, so only the browser itself counts as
    // top level.
    return identity && identity.Get() == FBrowser.Get();
}

STDMETHODIMP THomePageWatch::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*)
{
    if (params == nullptr)
        return S_OK;
    // The arguments come last first: the frame is the first of each event's arguments.
    switch (id) {
    // The argument count is checked before indexing rgvarg, so an event with an unexpected layout
    // is ignored. BeforeNavigate2 has seven arguments, which puts its first one, the frame, at
    // index 6.
    case DISPID_BEFORENAVIGATE2:
        if (params->cArgs == 7 && IsTopLevel(params->rgvarg[6]))
            FErrorInNavigation = false;
        break;
    case DISPID_NAVIGATEERROR:
        if (params->cArgs == 5 && IsTopLevel(params->rgvarg[4])) {
            FErrorInNavigation = true;
            FFailed = true;
        }
        break;
    case DISPID_NAVIGATECOMPLETE2:
        // A completion clears the failure only when no error came since the navigation began, so
        // an error page that completes keeps Failed true.
        if (params->cArgs == 2 && IsTopLevel(params->rgvarg[1]) && !FErrorInNavigation)
            FFailed = false;
        break;
    default:
        break;
    }
    return S_OK;
}

STDMETHODIMP THomePageWatch::QueryInterface(REFIID iid, void** object)
{
    if (object == nullptr)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == DIID_DWebBrowserEvents2) {
        *object = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) THomePageWatch::AddRef()
{
    return ++FReferences;
}

STDMETHODIMP_(ULONG) THomePageWatch::Release()
{
    // The count is copied first because after delete this no member may be read.
    const ULONG references = --FReferences;
    if (references == 0)
        delete this;
    return references;
}

STDMETHODIMP THomePageWatch::GetTypeInfoCount(UINT* count)
{
    // Reports no type information, so callers can reach the sink only by DISPID through Invoke.
    if (count != nullptr)
        *count = 0;
    return S_OK;
}

STDMETHODIMP THomePageWatch::GetTypeInfo(UINT, LCID, ITypeInfo**)
{
    return E_NOTIMPL;
}

STDMETHODIMP THomePageWatch::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*)
{
    return E_NOTIMPL;
}
