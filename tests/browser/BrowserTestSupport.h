#pragma once
// A form with a browser wrapper filling it, and a second listener on the control's events that
// records what the control reports, after the wrapper's own site has answered.

#include <windows.h>
#include <exdisp.h>
#include <ocidl.h>

#include <string>
#include <vector>

#include "Bstr.h"
#include "ComPtr.h"
#include "Form.h"
#include "UiTestSupport.h"
#include "WebBrowser.h"

// One BeforeNavigate2 as the listener saw it: the address and whether it was cancelled.
struct TNavigationSeen {
    std::wstring Url;
    bool Cancelled;
};

class TEventRecorder final : public IDispatch {
public:
    explicit TEventRecorder(IWebBrowser2* browser);
    ~TEventRecorder();
    TEventRecorder(const TEventRecorder&) = delete;
    TEventRecorder& operator=(const TEventRecorder&) = delete;

    std::vector<TNavigationSeen> Navigations;
    // Addresses of NavigateComplete2.
    std::vector<std::wstring> Completed;

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP GetTypeInfoCount(UINT* count) override;
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override;

private:
    TComPtr<IConnectionPoint> FPoint;
    DWORD FCookie = 0;
};

class BrowserTest : public ApplicationTest {
protected:
    BrowserTest() : ApplicationTest("Browser tests") {}
    void SetUp() override;

    // The wrapper's site, as the control knows it.
    template <class T>
    TComPtr<T> Site() const
    {
        const auto object = TComPtr<IOleObject>::QueryFrom(Browser->ControlInterface());
        TComPtr<IOleClientSite> site;
        if (object)
            object->GetClientSite(site.Receive());
        return TComPtr<T>::QueryFrom(site.Get());
    }

    TForm* Form = nullptr;
    TWebBrowser* Browser = nullptr;
};

// The visible top-level windows of this process other than the form.
std::vector<std::string> OtherVisibleWindows(HWND form);
