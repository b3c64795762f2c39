/*
 * Hooks a recorder onto a browser control's DWebBrowserEvents2 connection point. It writes down
 * each BeforeNavigate2 address with its cancel state, and each NavigateComplete2 address. AddRef
 * and Release return fixed counts, so the test's own object decides how long the recorder lives.
 * BrowserTest sets up a shown form with the wrapper filling it. OtherVisibleWindows lists the
 * classes of the process's other visible top-level windows.
 */
#include "BrowserTestSupport.h"

#include <exdispid.h>

namespace {
const VARIANT* Argument(const DISPPARAMS& params, UINT fromLast)
{
    // The DISPPARAMS arguments are stored last first, so index 0 is the last one. A by-reference
    // VARIANT is followed to the value it points at.
    const VARIANT* value = &params.rgvarg[fromLast];
    return value->vt == (VT_BYREF | VT_VARIANT) ? value->pvarVal : value;
}

std::wstring Text(const VARIANT* value)
{
    // A value that is not a string, or a null BSTR, gives an empty text.
    return value->vt == VT_BSTR && value->bstrVal != nullptr ? std::wstring(value->bstrVal) : std::wstring();
}
} // namespace

TEventRecorder::TEventRecorder(IWebBrowser2* browser)
{
    const auto points = TComPtr<IConnectionPointContainer>::QueryFrom(browser);
    // Without a container or the point, FPoint stays empty: nothing is recorded, and the
    // destructor skips Unadvise.
    if (points && SUCCEEDED(points->FindConnectionPoint(DIID_DWebBrowserEvents2, FPoint.Receive())))
        FPoint->Advise(this, &FCookie);
}

TEventRecorder::~TEventRecorder()
{
    if (FPoint)
        FPoint->Unadvise(FCookie);
}

STDMETHODIMP TEventRecorder::QueryInterface(REFIID iid, void** object)
{
    // All three ids lead to the one IDispatch, since the events arrive only through Invoke.
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == DIID_DWebBrowserEvents2) {
        *object = static_cast<IDispatch*>(this);
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP TEventRecorder::GetTypeInfoCount(UINT* count)
{
    *count = 0;
    return S_OK;
}

STDMETHODIMP TEventRecorder::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*)
{
    // The counts are checked so the fixed indices stay inside rgvarg. Among BeforeNavigate2's 7
    // arguments, the URL is the second, rgvarg[5], and Cancel is the last, rgvarg[0].
    if (id == DISPID_BEFORENAVIGATE2 && params->cArgs == 7) {
        const VARIANT* cancel = &params->rgvarg[0];
        // Cancel is read as a BOOL by reference; any other form counts as not cancelled.
        const bool cancelled = cancel->vt == (VT_BYREF | VT_BOOL) && *cancel->pboolVal != VARIANT_FALSE;
        Navigations.push_back({Text(Argument(*params, 5)), cancelled});
    } else if (id == DISPID_NAVIGATECOMPLETE2 && params->cArgs == 2) {
        // NavigateComplete2's URL is its last argument, at index 0.
        Completed.push_back(Text(Argument(*params, 0)));
    }
    // Other events are ignored but still reported as handled.
    return S_OK;
}

void BrowserTest::SetUp()
{
    ApplicationTest::SetUp();
    Form = new TForm(Application);
    Form->SetClientSize(320, 240);
    // The form has its window before the wrapper is built on it, and it is shown only once the
    // wrapper fills the 320 by 240 client area.
    Form->CreateHandle();
    Browser = new TWebBrowser(Form, Form);
    Browser->SetAlign(alClient);
    Form->Show();
}

namespace {
struct TWindowSearch {
    HWND Form;
    std::vector<std::string> Found;
};

BOOL CALLBACK CollectOtherWindow(HWND window, LPARAM data)
{
    auto& search = *reinterpret_cast<TWindowSearch*>(data);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    // Only this process's visible windows count, and the form is left out; TRUE keeps the walk
    // going over every top-level window.
    if (process == GetCurrentProcessId() && window != search.Form && IsWindowVisible(window))
        search.Found.push_back(WindowClassOf(window));
    return TRUE;
}
} // namespace

std::vector<std::string> OtherVisibleWindows(HWND form)
{
    TWindowSearch search{form, {}};
    EnumWindows(CollectOtherWindow, reinterpret_cast<LPARAM>(&search));
    return search.Found;
}
