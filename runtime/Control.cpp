/*
 * Maps TControl objects onto child windows and TWinParent onto whatever holds such windows. A
 * control keeps text, bounds, states, colour and font in fields, creates its window only once its
 * parent has one, and tags the window with a property so WM_COMMAND and colour messages reaching
 * the parent are routed back to the object. TContainerControl is both control and parent, hooking
 * its own window with a subclass procedure that dispatches, colours and re-aligns.
 */
#include "Control.h"

#include <commctrl.h>

#include <algorithm>

#include "Boundary.h"
#include "Form.h"
#include "Reflection.h"

namespace {
// The window property that leads from a control's window to its object.
constexpr const char* ControlProperty = "VokaroControl";
constexpr UINT_PTR ContainerSubclassId = 1;

// The control of a window of this process; another process may send any window handle.
TControl* ControlFromWindow(HWND window)
{
    DWORD process = 0;
    // The owning-process check comes first because GetPropA on another process's window could
    // return a value that is not one of this process's objects.
    if (window == nullptr || GetWindowThreadProcessId(window, &process) == 0 || process != GetCurrentProcessId())
        return nullptr;
    return static_cast<TControl*>(GetPropA(window, ControlProperty));
}
} // namespace

TWinParent::~TWinParent()
{
    // SetParent(nullptr) erases the child from FControls, so taking the back each time ends the
    // loop.
    while (!FControls.empty())
        FControls.back()->SetParent(nullptr);
}

TControl* TWinParent::Controls(int index) const
{
    if (index < 0 || index >= ControlCount())
        return nullptr;
    return FControls[static_cast<size_t>(index)];
}

void TWinParent::CreateControlHandles()
{
    for (TControl* control : FControls)
        control->CreateHandle();
    // Alignment waits for the children's windows so that each SetBounds also moves a window.
    AlignControls();
}

void TWinParent::ControlHandlesDestroyed()
{
    // The parent's window is already being destroyed and takes the children's with it, so
    // WindowGone only forgets them without calling DestroyWindow.
    for (TControl* control : FControls)
        control->WindowGone();
}

void TWinParent::ParentFontChanged()
{
    for (TControl* control : FControls)
        if (control->ParentFont())
            control->ApplyFont();
}

void TWinParent::AlignControls()
{
    RECT area;
    // FAligning stops re-entry from SetBounds, which calls AlignControls again when an aligned
    // control changes size.
    if (FAligning || ParentHandle() == nullptr || !GetClientRect(ParentHandle(), &area))
        return;
    AdjustAlignArea(area);
    FAligning = true;
    // Top and bottom controls take the full width first, left and right then share the remaining
    // height, and client takes the rest: in a 400x300 area, a 30-high top bar and a 100-wide left
    // panel leave a client control at 100,30 sized 300x270.
    for (const TAlign align : {alTop, alBottom, alLeft, alRight, alClient}) {
        for (TControl* control : FControls) {
            if (control->FAlign != align || !control->FVisible)
                continue;
            // The size is read before SetBounds, so alTop keeps its own height and alLeft its own
            // width.
            const int width = control->FWidth;
            const int height = control->FHeight;
            switch (align) {
            case alTop:
                control->SetBounds(area.left, area.top, area.right - area.left, height);
                area.top += height;
                break;
            case alBottom:
                control->SetBounds(area.left, area.bottom - height, area.right - area.left, height);
                area.bottom -= height;
                break;
            case alLeft:
                control->SetBounds(area.left, area.top, width, area.bottom - area.top);
                area.left += width;
                break;
            case alRight:
                control->SetBounds(area.right - width, area.top, width, area.bottom - area.top);
                area.right -= width;
                break;
            default:
                control->SetBounds(area.left, area.top, area.right - area.left, area.bottom - area.top);
                break;
            }
        }
    }
    FAligning = false;
}

bool TWinParent::DispatchToControl(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_COMMAND)
        return false;
    // For WM_COMMAND, lParam is the sending child's window; menu and accelerator commands carry
    // none and fall through.
    TControl* control = ControlFromWindow(reinterpret_cast<HWND>(lParam));
    if (control == nullptr)
        return false;
    control->CommandNotify(HIWORD(wParam));
    return true;
}

LRESULT TWinParent::ControlColor(WPARAM wParam, LPARAM lParam, LRESULT defaultBrush)
{
    TControl* control = ControlFromWindow(reinterpret_cast<HWND>(lParam));
    if (control == nullptr)
        return defaultBrush;
    // The parent's default brush goes in so a control with clDefault colour paints as the platform
    // would.
    return reinterpret_cast<LRESULT>(
        control->PaintColors(reinterpret_cast<HDC>(wParam), reinterpret_cast<HBRUSH>(defaultBrush)));
}

bool IsControlColorMessage(UINT message)
{
    return message == WM_CTLCOLORSTATIC || message == WM_CTLCOLOREDIT || message == WM_CTLCOLORBTN;
}

TControl::TControl(TComponent* owner) : TComponent(owner)
{
}

TControl::~TControl()
{
    // The action's change link captures this, so it must be removed before the object goes.
    SetAction(nullptr);
    SetParent(nullptr);
}

void TControl::SetParent(TWinParent* parent)
{
    if (parent == FParent)
        return;
    // The window is destroyed before the move because its parent window belongs to the old parent;
    // CreateHandle makes a new one under the new parent.
    DestroyHandle();
    if (FParent != nullptr) {
        auto& siblings = FParent->FControls;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    FParent = parent;
    if (FParent != nullptr) {
        FParent->FControls.push_back(this);
        CreateHandle();
        if (FAlign != alNone)
            FParent->AlignControls();
    }
}

DWORD TControl::CommonStyle() const
{
    return WS_CHILD | WS_CLIPSIBLINGS | (FVisible ? WS_VISIBLE : 0) | (FEnabled ? 0 : WS_DISABLED)
           | (FTabStop ? WS_TABSTOP : 0);
}

void TControl::CreateHandle()
{
    // Without a parent window nothing is created; the control waits for its parent's
    // CreateControlHandles.
    if (FHandle != nullptr || FParent == nullptr || FParent->ParentHandle() == nullptr)
        return;
    FHandle = CreateWindowExA(WindowExStyle(), WindowClass(), FText.c_str(), CommonStyle() | WindowStyle(), FLeft,
                              FTop, FWidth, FHeight, FParent->ParentHandle(), nullptr, GetModuleHandleA(nullptr),
                              nullptr);
    if (FHandle == nullptr)
        throw EOSError(GetLastError(), Format("Cannot create the window of %s", Name().c_str()));
    SetPropA(FHandle, ControlProperty, this);
    ApplyFont();
    HandleCreated();
}

void TControl::DestroyHandle()
{
    if (FHandle == nullptr)
        return;
    const HWND window = FHandle;
    // WindowGone runs first so HandleDestroying can still read state from the live window.
    WindowGone();
    DestroyWindow(window);
}

void TControl::WindowGone()
{
    if (FHandle == nullptr)
        return;
    HandleDestroying();
    RemovePropA(FHandle, ControlProperty);
    FHandle = nullptr;
}

void TControl::RecreateHandle()
{
    if (FHandle == nullptr)
        return;
    // The text is saved from the old window because CreateHandle takes its initial text from
    // FText.
    FText = Text();
    DestroyHandle();
    CreateHandle();
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    // Only a change of size makes the parent lay out its aligned children again.
    const bool sized = width != FWidth || height != FHeight;
    FLeft = left;
    FTop = top;
    FWidth = width;
    FHeight = height;
    if (FHandle != nullptr)
        MoveWindow(FHandle, left, top, width, height, TRUE);
    if (sized && FAlign != alNone && FParent != nullptr)
        FParent->AlignControls();
}

void TControl::SetAlign(TAlign align)
{
    FAlign = align;
    if (FParent != nullptr)
        FParent->AlignControls();
}

std::string TControl::Text() const
{
    if (FHandle == nullptr)
        return FText;
    // One extra byte leaves room for the terminating null that GetWindowTextA writes; the string
    // is then cut to the count it returns.
    std::string text(static_cast<size_t>(GetWindowTextLengthA(FHandle)) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowTextA(FHandle, &text[0], static_cast<int>(text.size()))));
    return text;
}

void TControl::SetText(const std::string& text)
{
    FText = text;
    if (FHandle != nullptr)
        SetWindowTextA(FHandle, text.c_str());
    AdjustSize();
}

void TControl::SetVisible(bool visible)
{
    FVisible = visible;
    if (FHandle != nullptr)
        ShowWindow(FHandle, visible ? SW_SHOWNA : SW_HIDE);
    if (FAlign != alNone && FParent != nullptr)
        FParent->AlignControls();
}

void TControl::SetEnabled(bool enabled)
{
    FEnabled = enabled;
    if (FHandle != nullptr)
        EnableWindow(FHandle, enabled ? TRUE : FALSE);
}

void TControl::SetColor(TColor color)
{
    FColor = color;
    // The cached brush belongs to the old colour; PaintColors makes a new one on the next colour
    // message.
    FBrush.Reset();
    if (FHandle != nullptr)
        InvalidateRect(FHandle, nullptr, TRUE);
}

HBRUSH TControl::PaintColors(HDC dc, HBRUSH defaultBrush)
{
    const TColor text = Font().Color;
    if (text != clDefault)
        SetTextColor(dc, ColorToRGB(text));
    if (FColor == clDefault)
        return defaultBrush;
    SetBkColor(dc, ColorToRGB(FColor));
    // One brush per colour is kept and reused rather than created on every colour message.
    if (FBrush.Get() == nullptr)
        FBrush.Reset(CreateSolidBrush(ColorToRGB(FColor)));
    return FBrush.Get();
}

void TControl::SetTabStop(bool tabStop)
{
    FTabStop = tabStop;
    if (FHandle != nullptr) {
        const LONG_PTR style = GetWindowLongPtrA(FHandle, GWL_STYLE);
        const LONG_PTR flag = WS_TABSTOP;
        SetWindowLongPtrA(FHandle, GWL_STYLE, tabStop ? (style | flag) : (style & ~flag));
    }
}

TFont TControl::Font() const
{
    // With ParentFont the parent's font is used whole, colour included, while FFont stays kept for
    // when ParentFont is cleared.
    if (FParentFont && FParent != nullptr)
        return FParent->ParentFontValue();
    return FFont;
}

void TControl::SetFont(const TFont& font)
{
    FFont = font;
    FParentFont = false;
    ApplyFont();
}

void TControl::SetParentFont(bool parentFont)
{
    FParentFont = parentFont;
    ApplyFont();
}

void TControl::ApplyFont()
{
    if (FHandle != nullptr) {
        TScopedFont font(Font());
        SendMessageA(FHandle, WM_SETFONT, reinterpret_cast<WPARAM>(font.Get()), TRUE);
        // The font object is kept after WM_SETFONT because the window does not take ownership of
        // the handle; the old one is released only once the new one is in place.
        FFontHandle = std::move(font);
    }
    FontChanged();
}

void TControl::SetAction(TAction* action)
{
    if (FAction != nullptr)
        FAction->RemoveChangeLink(FActionLink);
    FAction = action;
    if (FAction != nullptr) {
        FActionLink = FAction->AddChangeLink([this](TAction* changed) { ActionChanged(changed); });
        ActionChanged(FAction);
    }
}

void TControl::ActionChanged(TAction* action)
{
    if (action == nullptr) {
        // Null means the action is being freed: only the pointer is dropped, and text and states
        // stay as they were.
        FAction = nullptr;
        return;
    }
    SetText(action->Caption());
    SetEnabled(action->Enabled());
    SetVisible(action->Visible());
}

void TControl::SetFocus()
{
    if (FHandle != nullptr)
        ::SetFocus(FHandle);
}

void TControl::Click()
{
    if (OnClick)
        OnClick(this);
    else if (FAction != nullptr)
        FAction->Execute();
}

void TControl::SetDesignProperty(const TDesignProperty& property, const TDesignContext& context)
{
    const std::string& name = property.Name;
    if (name == "Left")
        SetBounds(DesignInteger(property), FTop, FWidth, FHeight);
    else if (name == "Top")
        SetBounds(FLeft, DesignInteger(property), FWidth, FHeight);
    else if (name == "Width")
        SetBounds(FLeft, FTop, DesignInteger(property), FHeight);
    else if (name == "Height")
        SetBounds(FLeft, FTop, FWidth, DesignInteger(property));
    else if (name == "Align")
        SetAlign(static_cast<TAlign>(
            DesignEnum(property, {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"})));
    else if (name == "Caption" || name == "Text")
        SetText(DesignString(property));
    else if (name == "Visible")
        SetVisible(DesignBoolean(property));
    else if (name == "Enabled")
        SetEnabled(DesignBoolean(property));
    else if (name == "Color")
        SetColor(DesignColor(property));
    else if (name == "TabStop")
        SetTabStop(DesignBoolean(property));
    else if (name == "ParentFont")
        SetParentFont(DesignBoolean(property));
    else if (name.compare(0, 5, "Font.") == 0) {
        // Font.* properties edit a copy of the current font, which may be the parent's, and then
        // set it as this control's own, clearing ParentFont.
        TFont font = Font();
        SetDesignFont(font, property);
        SetFont(font);
    } else if (name == "Action") {
        // The identifier names a component known to the design context; dynamic_cast rejects one
        // that is not an action.
        auto* action = dynamic_cast<TAction*>(&context.Component(DesignIdentifier(property)));
        if (action == nullptr)
            throw EReadError(Format("%s is not an action", property.Value.Text.c_str()));
        SetAction(action);
    } else if (name == "OnClick")
        SetDesignEvent(OnClick, property, context);
    else
        TDesignable::SetDesignProperty(property, context);
}

TContainerControl::~TContainerControl()
{
    // The children's windows go with this one: take them out while this object is whole.
    while (ControlCount() > 0)
        Controls(ControlCount() - 1)->SetParent(nullptr);
    // Called here while the container's HandleDestroying override still exists; from the base
    // destructor the subclass would not be removed.
    DestroyHandle();
}

TForm* TContainerControl::ParentForm()
{
    return Parent() != nullptr ? Parent()->ParentForm() : nullptr;
}

void TContainerControl::HandleCreated()
{
    SetWindowSubclass(Handle(), SubclassProc, ContainerSubclassId, reinterpret_cast<DWORD_PTR>(this));
    CreateControlHandles();
}

void TContainerControl::HandleDestroying()
{
    // Children are forgotten before the subclass goes; the platform destroys their windows
    // together with this one.
    ControlHandlesDestroyed();
    RemoveWindowSubclass(Handle(), SubclassProc, ContainerSubclassId);
}

void TContainerControl::FontChanged()
{
    ParentFontChanged();
}

LRESULT CALLBACK TContainerControl::SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                                 DWORD_PTR data)
{
    // Errors raised while handling a message stop here and are reported, and the message is
    // answered with 0.
    return AtBoundary<LRESULT>(0, [&]() -> LRESULT {
        LRESULT reflected = 0;
        if (ReflectToChild(message, wParam, lParam, reflected))
            return reflected;
        if (DispatchToControl(message, wParam, lParam))
            return 0;
        if (IsControlColorMessage(message))
            return ControlColor(wParam, lParam, DefSubclassProc(window, message, wParam, lParam));
        // After a resize the aligned children are laid out again, and the message still goes on to
        // default handling.
        if (message == WM_SIZE)
            reinterpret_cast<TContainerControl*>(data)->AlignControls();
        return DefSubclassProc(window, message, wParam, lParam);
    });
}
