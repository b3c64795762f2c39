#pragma once
// A form: a top-level Win32 window owned by a C++ object. One window procedure serves every
// form; it binds the object when the window is created and unbinds it when the window is
// destroyed, and no error leaves it: errors go to the error report (Boundary.h). A form freed
// by its owner or by Free destroys its window (OnDestroy runs) before any destructor runs; a
// form destroyed otherwise stops routing messages before its window goes, so no handler runs
// on a half-destroyed object.

#include <windows.h>

#include <string>

#include "Component.h"
#include "Control.h"
#include "DesignBindings.h"
#include "Events.h"
#include "ModalResult.h"

enum TPosition { poDesigned, poScreenCenter };
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog };

class TForm : public TComponent, public TWinParent, public TDesignable {
    VOKARO_CLASS_NAME(TForm)
public:
    explicit TForm(TComponent* owner);
    ~TForm() override;

    // Reads the form's design (ReadDesign), registers the window class on first use, creates
    // the window and its controls and runs OnCreate. An error in the design or in OnCreate is
    // reported and the window stays created.
    void CreateHandle();
    // Destroys the window (OnDestroy runs).
    void DestroyHandle();
    HWND Handle() const { return FHandle; }
    // The form bound to a window of this process, or null: only windows of the forms' own
    // window procedure are asked for their object.
    static TForm* FromHandle(HWND window);

    // The name the window class is registered under; by default the class name of the form.
    virtual const char* WindowClassName() const { return ClassName(); }

    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& caption);
    int Left() const;
    int Top() const;
    void MoveTo(int left, int top);
    int Width() const;
    int Height() const;
    int ClientWidth() const;
    int ClientHeight() const;
    void SetClientSize(int width, int height);
    void SetBorderStyle(TFormBorderStyle style);
    // Keeps the window above all others that are not.
    void SetStayOnTop(bool stayOnTop);
    const TFont& Font() const { return FFont; }
    void SetFont(const TFont& font);

    bool Visible() const;
    void Show();
    void Hide();
    // Asks OnCloseQuery, then OnClose decides: the main form ends the application, any other
    // form hides (caHide) or is freed (caFree). A modal form ends its modal show with mrCancel.
    void Close();
    bool CloseQuery();
    // Frees the form once the message that is being handled has returned; a form without a
    // window is left to its owner.
    void Release();

    // Shows the form with the application's other windows disabled until ModalResult is set
    // or the form is closed; answers ModalResult. Enter and Escape press the default and the
    // cancel button. Raises EInvalidOperation for a form that is already visible.
    TModalResult ShowModal();
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult result) { FModalResult = result; }

    HWND ParentHandle() const override { return FHandle; }
    TFont ParentFontValue() const override { return FFont; }
    TForm* ParentForm() override { return this; }

    void SetDesignProperty(const TDesignProperty& property, const TDesignContext& context) override;
    const TDesignBindings& Bindings() const { return FBindings; }

    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnResize;
    TNotifyEvent OnShow;
    TCloseQueryEvent OnCloseQuery;
    TCloseEvent OnClose;

protected:
    void BeforeDestruction() override { DestroyHandle(); }
    // The form's own message handling; anything it leaves goes to DefWindowProcA.
    virtual LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Builds the form from its design before the window is created; a form with a design
    // calls LoadFormDesign here.
    virtual void ReadDesign() {}

    // Names a handler or a component field for the design.
    template <class F>
    void BindEvent(const std::string& name, void (F::*method)(TComponent*))
    {
        F* form = static_cast<F*>(this);
        FBindings.AddEvent(name, TNotifyEvent([form, method](TComponent* sender) { (form->*method)(sender); }));
    }
    template <class F>
    void BindEvent(const std::string& name, void (F::*method)(TComponent*, bool&))
    {
        F* form = static_cast<F*>(this);
        FBindings.AddEvent(name, TCloseQueryEvent([form, method](TComponent* sender, bool& answer) {
                               (form->*method)(sender, answer);
                           }));
    }
    template <class F>
    void BindEvent(const std::string& name, void (F::*method)(TComponent*, TCloseAction&))
    {
        F* form = static_cast<F*>(this);
        FBindings.AddEvent(name, TCloseEvent([form, method](TComponent* sender, TCloseAction& action) {
                               (form->*method)(sender, action);
                           }));
    }
    template <class T>
    void BindComponent(const std::string& name, T*& field)
    {
        FBindings.AddField(name, field);
    }

    DWORD FStyle = WS_OVERLAPPEDWINDOW;
    DWORD FExStyle = 0;
    TPosition FPosition = poDesigned;
    int FLeft = CW_USEDEFAULT;
    int FTop = CW_USEDEFAULT;

private:
    static LRESULT CALLBACK WindowProcEntry(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    bool RegisterWindowClass() const;
    // Forgets the window: from now on its messages reach DefWindowProcA only.
    void Unbind();
    RECT WindowRectFor(int clientWidth, int clientHeight) const;
    // Ends a modal show once ModalResult is set: OnCloseQuery and OnClose may keep it open.
    void CloseModal();
    // Presses the default (IDOK) or cancel (IDCANCEL) button, as the keyboard asks.
    void PressDialogButton(WORD id);

    HWND FHandle = nullptr;
    // False while CreateWindowExA runs: the form is not set up yet, so OnResize waits.
    bool FCreated = false;
    std::string FCaption;
    int FClientWidth = 320;
    int FClientHeight = 240;
    TFont FFont;
    TDesignBindings FBindings;
    TModalResult FModalResult = mrNone;
    bool FModal = false;
    // Set by the destructor for a modal show that is still running.
    bool* FFreedFlag = nullptr;
};
