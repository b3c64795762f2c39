#pragma once
// Listens to the browser's top-level navigations and remembers whether the last one failed
// (an offline start, a server error), so that the window can load its home page again.

#include <windows.h>
#include <exdisp.h>
#include <ocidl.h>

#include "ComPtr.h"

class THomePageWatch : public IDispatch {
public:
    // Starts listening to browser's events; nothing happens without a browser.
    explicit THomePageWatch(IWebBrowser2* browser);
    THomePageWatch(const THomePageWatch&) = delete;
    THomePageWatch& operator=(const THomePageWatch&) = delete;

    // Stops listening; the browser keeps no reference to the watch afterwards.
    void Disconnect();
    // True from a failed top-level navigation until one completes without an error.
    bool Failed() const { return FFailed; }

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP GetTypeInfoCount(UINT* count) override;
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override;
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override;

private:
    virtual ~THomePageWatch() = default;
    // Whether an event's frame argument is the top-level browser.
    bool IsTopLevel(const VARIANT& frame) const;

    ULONG FReferences = 1;
    TComPtr<IUnknown> FBrowser;
    TComPtr<IConnectionPoint> FConnection;
    DWORD FCookie = 0;
    bool FFailed = false;
    // An error was seen since the last top-level navigation began.
    bool FErrorInNavigation = false;
};
