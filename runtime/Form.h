#pragma once
// A form: a top-level Win32 window owned by a C++ object. One window procedure serves every
// form; it binds the object when the window is created and unbinds it when the window is
// destroyed, and no error leaves it: errors go to the application's error report.

#include <windows.h>

#include <string>

#include "Component.h"
#include "Events.h"

enum class TPosition { poDesigned, poScreenCenter };

class TForm : public TComponent {
    VOKARO_CLASS_NAME(TForm)
public:
    explicit TForm(TComponent* owner);
    ~TForm() override;

    // Registers the window class on first use, creates the window and runs OnCreate. An error
    // in OnCreate is reported and the window stays created.
    void CreateHandle();
    // Destroys the window (OnDestroy runs). A form whose handlers use its own members calls
    // this from its destructor, while those members still exist.
    void DestroyHandle();
    HWND Handle() const { return FHandle; }
    // The form bound to a window of this process, or null.
    static TForm* FromHandle(HWND window);

    // The name the window class is registered under; by default the class name of the form.
    virtual const char* WindowClassName() const { return ClassName(); }

    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& caption);
    int ClientWidth() const;
    int ClientHeight() const;
    void SetClientSize(int width, int height);

    bool Visible() const;
    void Show();
    void Hide();
    // Asks OnCloseQuery; when allowed, the main form ends the application and any other form hides.
    void Close();
    bool CloseQuery();

    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnResize;
    TCloseQueryEvent OnCloseQuery;

protected:
    // The form's own message handling; anything it leaves goes to DefWindowProcA.
    virtual LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam);

    DWORD FStyle = WS_OVERLAPPEDWINDOW;
    DWORD FExStyle = 0;
    TPosition FPosition = TPosition::poDesigned;
    int FLeft = CW_USEDEFAULT;
    int FTop = CW_USEDEFAULT;

private:
    static LRESULT CALLBACK WindowProcEntry(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    bool RegisterWindowClass() const;
    RECT WindowRectFor(int clientWidth, int clientHeight) const;

    HWND FHandle = nullptr;
    // False while CreateWindowExA runs: the form is not set up yet, so OnResize waits.
    bool FCreated = false;
    std::string FCaption;
    int FClientWidth = 320;
    int FClientHeight = 240;
};
