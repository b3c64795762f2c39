#pragma once
// The browser wrapper: the platform's WebBrowser control hosted in a child window of our own.
// The host window clips its siblings and children, so the page never paints over controls
// that lie above it; the control is closed and let go of when the host window goes.

#include <windows.h>
#include <exdisp.h>
#include <oleidl.h>

#include <functional>
#include <string>

#include "BrowserOptions.h"
#include "ComPtr.h"
#include "Control.h"

class TBrowserSite;

class TWebBrowser : public TControl {
    VOKARO_CLASS_NAME(TWebBrowser)
public:
    // The wrapper lives in parent's client area; the control is created with its window. Raises
    // EOSError when the control cannot be created, leaving nothing behind.
    TWebBrowser(TComponent* owner, TWinParent* parent);
    ~TWebBrowser() override;

    // Opens the address in the control. False when there is no control or it refuses the call.
    bool Navigate(const std::wstring& url);

    const TContextMenuKinds& DisabledPopupMenus() const { return FDisabledMenus; }
    void SetDisabledPopupMenus(const TContextMenuKinds& kinds);
    // The control reads these when it loads a document: a change shows from the next page on.
    const TUserInterfaceOptions& UserInterfaceOptions() const { return FOptions; }
    void SetUserInterfaceOptions(const TUserInterfaceOptions& options);

    // Moves the window to the bottom or the top of its siblings.
    void SendToBack();
    void BringToFront();

    // The control, or null while there is none.
    IWebBrowser2* ControlInterface() const { return FBrowser.Get(); }

    // Gives the page the keyboard focus.
    void FocusPage();
    // Offers a key message meant for this wrapper's page to the control's accelerator
    // translation, and swallows the control's own browser commands. True when the message is
    // dealt with and must not be dispatched.
    bool TranslateKey(MSG& message);

    // A page asked for a new window: the address goes to the user's browser. Empty: BrowseURL.
    std::function<void(TComponent* Sender, const std::string& url)> OnExternalOpen;

protected:
    const char* WindowClass() const override;
    DWORD WindowStyle() const override { return WS_CLIPCHILDREN; }
    void HandleCreated() override;
    void HandleDestroying() override;

private:
    static LRESULT CALLBACK HostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK RootSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                             UINT_PTR id, DWORD_PTR data);
    void Unregister();
    void CreateControl();
    void CloseControl();
    void ResizeControl();
    void OpenExternal(const std::wstring& url);
    bool FocusTakesText() const;

    TContextMenuKinds FDisabledMenus;
    TUserInterfaceOptions FOptions = DefaultUserInterfaceOptions();
    bool FOleInitialized = false;
    HWND FRoot = nullptr;
    TComPtr<TBrowserSite> FSite;
    TComPtr<IOleObject> FObject;
    TComPtr<IOleInPlaceObject> FInPlace;
    // Takes the keys when the control registers no active object with the frame (Wine's does not).
    TComPtr<IOleInPlaceActiveObject> FOwnActiveObject;
    TComPtr<IWebBrowser2> FBrowser;
    TComPtr<IConnectionPoint> FEvents;
    DWORD FEventsCookie = 0;
};

// For the message loop: hands a key message meant for a wrapper's page to that wrapper's
// TranslateKey. True when the message must not be dispatched.
bool TranslateBrowserMessage(MSG& message);
