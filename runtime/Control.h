#pragma once
// Controls: child windows of the platform's own classes, each owned by a C++ object. A control
// keeps its properties while it has no window and creates its window once its parent has one.
// The parent's window hands the control's notifications (WM_COMMAND) to the control object.

#include <windows.h>

#include <string>
#include <vector>

#include "Action.h"
#include "Component.h"
#include "Designable.h"
#include "Events.h"
#include "Font.h"
#include "GdiObject.h"

class TControl;
class TForm;

// WM_CTLCOLORSTATIC, WM_CTLCOLOREDIT or WM_CTLCOLORBTN: a child asks for its colours.
bool IsControlColorMessage(UINT message);

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

// A window that holds controls: a form, a panel, a group box.
class TWinParent {
public:
    TWinParent() = default;
    virtual ~TWinParent();
    TWinParent(const TWinParent&) = delete;
    TWinParent& operator=(const TWinParent&) = delete;

    virtual HWND ParentHandle() const = 0;
    // The font of the controls that take their parent's.
    virtual TFont ParentFontValue() const = 0;
    // The form this window belongs to; a form is its own.
    virtual TForm* ParentForm() = 0;

    int ControlCount() const { return static_cast<int>(FControls.size()); }
    TControl* Controls(int index) const;

    // Places the aligned children in the client area: top, bottom, left, right, then client.
    void AlignControls();

protected:
    // The part of the client area that aligned children share.
    virtual void AdjustAlignArea(RECT& area) const { (void)area; }
    // Creates the children's windows; called once this window exists.
    void CreateControlHandles();
    // This window is being destroyed, and the children's windows with it.
    void ControlHandlesDestroyed();
    void ParentFontChanged();
    // Hands a child window's WM_COMMAND to its control; true when the message was the control's.
    static bool DispatchToControl(UINT message, WPARAM wParam, LPARAM lParam);
    // For WM_CTLCOLOR*: lets the child's control set its colours on the device context, given
    // the brush of the default handling; answers the brush to paint with.
    static LRESULT ControlColor(WPARAM wParam, LPARAM lParam, LRESULT defaultBrush);

private:
    friend class TControl;

    std::vector<TControl*> FControls;
    // Placing one child resizes it, which asks for the placing again: one pass does it all.
    bool FAligning = false;
};

class TControl : public TComponent, public TDesignable {
public:
    explicit TControl(TComponent* owner);
    ~TControl() override;

    TWinParent* Parent() const { return FParent; }
    // Moves the control into parent; its window is created when the parent has one.
    void SetParent(TWinParent* parent);
    HWND Handle() const { return FHandle; }

    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    void SetBounds(int left, int top, int width, int height);
    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign align);

    // The caption, or the text the user typed into an edit.
    std::string Text() const;
    void SetText(const std::string& text);
    bool Visible() const { return FVisible; }
    void SetVisible(bool visible);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool enabled);
    // The background; clDefault keeps the platform's.
    TColor Color() const { return FColor; }
    void SetColor(TColor color);
    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool tabStop);

    // The font in effect: the control's own, or its parent's while ParentFont.
    TFont Font() const;
    void SetFont(const TFont& font);
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool parentFont);

    // A control showing an action takes its caption and states and executes it when clicked.
    TAction* Action() const { return FAction; }
    void SetAction(TAction* action);

    void SetFocus();
    // Runs OnClick, or executes the action when there is no OnClick.
    virtual void Click();
    TNotifyEvent OnClick;

    void SetDesignProperty(const TDesignProperty& property, const TDesignContext& context) override;

protected:
    virtual const char* WindowClass() const = 0;
    virtual DWORD WindowStyle() const = 0;
    virtual DWORD WindowExStyle() const { return 0; }
    // The window exists: apply what the plain window does not carry.
    virtual void HandleCreated() {}
    // The window is going away, with the parent's or on its own.
    virtual void HandleDestroying() {}
    // A WM_COMMAND notification code from the control's window.
    virtual void CommandNotify(WORD code) { (void)code; }
    // The text or font changed; a label that sizes itself measures again.
    virtual void AdjustSize() {}
    // The font in effect changed; a container passes it on to its children.
    virtual void FontChanged() { AdjustSize(); }
    // Recreates the window, for a change of style the platform reads only at creation.
    void RecreateHandle();
    void DestroyHandle();
    // The platform style bits common to controls, added to WindowStyle.
    DWORD CommonStyle() const;
    // A GDI font for measuring text while the window may not exist.
    TScopedFont MeasureFont() const { return TScopedFont(Font()); }

private:
    friend class TWinParent;

    void CreateHandle();
    void WindowGone();
    void ApplyFont();
    void ActionChanged(TAction* action);
    HBRUSH PaintColors(HDC dc, HBRUSH defaultBrush);

    TWinParent* FParent = nullptr;
    HWND FHandle = nullptr;
    int FLeft = 0;
    int FTop = 0;
    int FWidth = 75;
    int FHeight = 25;
    TAlign FAlign = alNone;
    std::string FText;
    bool FVisible = true;
    bool FEnabled = true;
    bool FTabStop = false;
    bool FParentFont = true;
    TFont FFont;
    TScopedFont FFontHandle;
    TColor FColor = clDefault;
    TScopedGdiObject<HBRUSH> FBrush;
    TAction* FAction = nullptr;
    int FActionLink = 0;
};

// A control that holds others: a panel, a group box.
class TContainerControl : public TControl, public TWinParent {
public:
    using TControl::TControl;
    ~TContainerControl() override;

    HWND ParentHandle() const override { return Handle(); }
    TFont ParentFontValue() const override { return Font(); }
    TForm* ParentForm() override;

protected:
    void HandleCreated() override;
    void HandleDestroying() override;
    void FontChanged() override;

private:
    static LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR id, DWORD_PTR data);
};
