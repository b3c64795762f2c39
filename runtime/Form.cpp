/*
 * Runs the life of a TForm's top-level window. CreateHandle reads the design, registers the class
 * and creates the window. The shared WindowProcEntry binds the object through the window's user
 * data on WM_NCCREATE, passes messages to WndProc behind the error boundary, and unbinds on
 * WM_DESTROY. Geometry setters keep their values in fields and also apply them while a window
 * exists, and getters ask the window first. ShowModal runs its own message loop with the thread's
 * other windows disabled, and Release frees a form through a posted message that is handled after
 * the current handler returns.
 */
#include "Form.h"

#include <vector>

#include "Application.h"
#include "Boundary.h"
#include "Exceptions.h"
#include "Reflection.h"
#include "StdControls.h"

namespace {
void Raise(const TNotifyEvent& event, TComponent* sender)
{
    if (event)
        event(sender);
}

// Posted to a form to free it once the handler that asked has returned.
UINT ReleaseMessage()
{
    // The static local registers the message once per process, and every form shares the number,
    // so WindowProcEntry can tell it apart from all others.
    static const UINT message = RegisterWindowMessageA("VokaroFormRelease");
    return message;
}

// Windows records only the windows this show disabled, so only they are re-enabled afterwards and
// windows that were already disabled stay so. Modal is the form itself, which must stay enabled.
struct TDisabledWindows {
    HWND Modal;
    std::vector<HWND> Windows;
};

BOOL CALLBACK DisableWindow(HWND window, LPARAM data)
{
    auto* disabled = reinterpret_cast<TDisabledWindows*>(data);
    return AtBoundary(FALSE, [&] {
        // Only visible, enabled windows other than the modal form are disabled and recorded.
        if (window != disabled->Modal && IsWindowVisible(window) && IsWindowEnabled(window)) {
            disabled->Windows.push_back(window);
            EnableWindow(window, FALSE);
        }
        return TRUE;
    });
}
} // namespace

TForm::TForm(TComponent* owner) : TComponent(owner)
{
}

TForm::~TForm()
{
    // Tells a ShowModal loop still on the stack that the object is gone. The loop checks the flag
    // after each dispatched message and then stops touching members.
    if (FFreedFlag != nullptr)
        *FFreedFlag = true;
    if (FHandle != nullptr) {
        const HWND window = FHandle;
        Unbind();
        DestroyWindow(window);
    }
    // The application stops pointing at this form as its main form.
    if (Application != nullptr && Application->FMainForm == this)
        Application->FMainForm = nullptr;
}

bool TForm::RegisterWindowClass() const
{
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSEXA existing = {};
    existing.cbSize = sizeof(existing);
    // The class is registered once per class name. Later forms with the same WindowClassName reuse
    // the first registration, including its icon and procedure.
    if (GetClassInfoExA(instance, WindowClassName(), &existing))
        return true;
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = WindowProcEntry;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(1));
    windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    // System colour brushes are given as the colour index plus one.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = WindowClassName();
    return RegisterClassExA(&windowClass) != 0;
}

RECT TForm::WindowRectFor(int clientWidth, int clientHeight) const
{
    RECT rect = {0, 0, clientWidth, clientHeight};
    // AdjustWindowRectEx widens the rectangle by the frame and caption of the current FStyle and
    // FExStyle, with no menu. Left and top may become negative, so callers take differences.
    AdjustWindowRectEx(&rect, FStyle, FALSE, FExStyle);
    return rect;
}

void TForm::CreateHandle()
{
    if (FHandle != nullptr)
        return;
    // An error in the design is reported and creation goes on, so a faulty design still yields a
    // window.
    AtBoundary([&] { ReadDesign(); });
    if (!RegisterWindowClass())
        throw EOSError(GetLastError(), Format("Cannot register window class %s", WindowClassName()));
    const RECT rect = WindowRectFor(FClientWidth, FClientHeight);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    int left = FLeft;
    int top = FTop;
    // Centring ignores FLeft and FTop. For example, a 336 by 279 window on a 1920 by 1080 screen
    // lands at 792, 400.
    if (FPosition == poScreenCenter) {
        left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
        top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    }
    // WS_VISIBLE is removed so the window stays hidden until Show. This is passed as the creation
    // parameter, and WindowProcEntry stores FHandle from it on WM_NCCREATE, which is why FHandle
    // rather than the return value is checked below.
    CreateWindowExA(FExStyle, WindowClassName(), FCaption.c_str(), FStyle & ~static_cast<DWORD>(WS_VISIBLE), left, top,
                    width, height, nullptr, nullptr, GetModuleHandleA(nullptr), this);
    if (FHandle == nullptr)
        throw EOSError(GetLastError(), Format("Cannot create window of class %s", WindowClassName()));
    // FCreated is set only after CreateWindowExA, so WM_SIZE and WM_SHOWWINDOW sent during
    // creation do not raise OnResize or OnShow.
    FCreated = true;
    AtBoundary([&] {
        // Controls get their handles first, then every owned component gets Loaded, and only then
        // does OnCreate run, so it sees finished controls.
        CreateControlHandles();
        for (int index = 0; index < ComponentCount(); ++index)
            Components(index)->Loaded();
        Raise(OnCreate, this);
    });
}

void TForm::DestroyHandle()
{
    if (FHandle != nullptr)
        DestroyWindow(FHandle);
}

void TForm::Unbind()
{
    ControlHandlesDestroyed();
    // Clearing the user data keeps WindowProcEntry from finding the object again. Resetting
    // FCreated makes a later CreateHandle hold back events until its own window exists.
    SetWindowLongPtrA(FHandle, GWLP_USERDATA, 0);
    FHandle = nullptr;
    FCreated = false;
}

TForm* TForm::FromHandle(HWND window)
{
    DWORD process = 0;
    // Windows of other processes are rejected before their class data is read.
    if (window == nullptr || GetWindowThreadProcessId(window, &process) == 0 || process != GetCurrentProcessId())
        return nullptr;
    // Other windows keep anything in their user data; the class's procedure tells ours apart,
    // also when a form's window is subclassed.
    if (reinterpret_cast<WNDPROC>(GetClassLongPtrA(window, GCLP_WNDPROC)) != WindowProcEntry)
        return nullptr;
    return reinterpret_cast<TForm*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

LRESULT CALLBACK TForm::WindowProcEntry(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // WM_NCCREATE is the first message handled with the create parameters. Messages before it find
    // user data 0 and go to DefWindowProcA.
    if (message == WM_NCCREATE) {
        auto* form = static_cast<TForm*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        form->FHandle = window;
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    auto* form = reinterpret_cast<TForm*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (form == nullptr)
        return DefWindowProcA(window, message, wParam, lParam);
    // The release message is handled before WndProc and outside the boundary. After Free, the form
    // no longer exists, so the procedure returns at once without touching it.
    if (message == ReleaseMessage()) {
        Free(form);
        return 0;
    }
    const LRESULT result = AtBoundary<LRESULT>(0, [&] { return form->WndProc(message, wParam, lParam); });
    // Unbind runs after WndProc so OnDestroy still runs with the object bound.
    if (message == WM_DESTROY)
        form->Unbind();
    return result;
}

LRESULT TForm::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT reflected = 0;
    // Notifications reflected to a child control come first. For control-colour messages,
    // ControlColor starts from the default answer of DefWindowProcA.
    if (ReflectToChild(message, wParam, lParam, reflected))
        return reflected;
    if (IsControlColorMessage(message))
        return ControlColor(wParam, lParam, DefWindowProcA(FHandle, message, wParam, lParam));
    switch (message) {
    case WM_CLOSE:
        Close();
        return 0;
    case WM_QUERYENDSESSION:
        // Ending the session is allowed only when OnCloseQuery agrees.
        return CloseQuery() ? TRUE : FALSE;
    case WM_COMMAND:
        if (DispatchToControl(message, wParam, lParam))
            return 0;
        // An lParam of 0 means no control sent the command. IsDialogMessageA in the modal loop
        // sends IDOK and IDCANCEL this way for Enter and Escape.
        if (lParam == 0 && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
            PressDialogButton(LOWORD(wParam));
            return 0;
        }
        break;
    case WM_SHOWWINDOW:
        // A non-zero wParam means the window is being shown; hiding raises nothing.
        if (wParam != 0 && FCreated)
            Raise(OnShow, this);
        break;
    case WM_SIZE:
        // Controls are aligned even during creation; only the event waits for FCreated.
        AlignControls();
        if (FCreated)
            Raise(OnResize, this);
        break;
    case WM_DESTROY:
        Raise(OnDestroy, this);
        break;
    default:
        break;
    }
    return DefWindowProcA(FHandle, message, wParam, lParam);
}

void TForm::PressDialogButton(WORD id)
{
    // The first button in component order that has a window, is visible and enabled, and is marked
    // Default (for IDOK) or Cancel is clicked. When none fits, the key does nothing.
    for (int i = 0; i < ComponentCount(); ++i) {
        auto* button = dynamic_cast<TButton*>(Components(i));
        if (button != nullptr && button->Handle() != nullptr && IsWindowVisible(button->Handle())
            && IsWindowEnabled(button->Handle()) && (id == IDOK ? button->Default() : button->Cancel())) {
            button->Click();
            return;
        }
    }
}

void TForm::SetCaption(const std::string& caption)
{
    FCaption = caption;
    if (FHandle != nullptr)
        SetWindowTextA(FHandle, FCaption.c_str());
}

int TForm::Left() const
{
    RECT rect;
    if (FHandle != nullptr && GetWindowRect(FHandle, &rect))
        return rect.left;
    // Without a window the stored field is returned, which keeps CW_USEDEFAULT until a position is
    // set.
    return FLeft;
}

int TForm::Top() const
{
    RECT rect;
    if (FHandle != nullptr && GetWindowRect(FHandle, &rect))
        return rect.top;
    return FTop;
}

void TForm::MoveTo(int left, int top)
{
    FLeft = left;
    FTop = top;
    // An explicit move turns off screen centring for a later CreateHandle.
    FPosition = poDesigned;
    if (FHandle != nullptr)
        SetWindowPos(FHandle, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int TForm::Width() const
{
    RECT rect;
    if (FHandle != nullptr && GetWindowRect(FHandle, &rect))
        return rect.right - rect.left;
    // Without a window, the outer size is derived from the stored client size and the current
    // styles.
    const RECT designed = WindowRectFor(FClientWidth, FClientHeight);
    return designed.right - designed.left;
}

int TForm::Height() const
{
    RECT rect;
    if (FHandle != nullptr && GetWindowRect(FHandle, &rect))
        return rect.bottom - rect.top;
    const RECT designed = WindowRectFor(FClientWidth, FClientHeight);
    return designed.bottom - designed.top;
}

int TForm::ClientWidth() const
{
    RECT rect;
    if (FHandle != nullptr && GetClientRect(FHandle, &rect))
        return rect.right - rect.left;
    return FClientWidth;
}

int TForm::ClientHeight() const
{
    RECT rect;
    if (FHandle != nullptr && GetClientRect(FHandle, &rect))
        return rect.bottom - rect.top;
    return FClientHeight;
}

void TForm::SetClientSize(int width, int height)
{
    FClientWidth = width;
    FClientHeight = height;
    if (FHandle != nullptr) {
        const RECT rect = WindowRectFor(width, height);
        SetWindowPos(FHandle, nullptr, 0, 0, rect.right - rect.left, rect.bottom - rect.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void TForm::SetBorderStyle(TFormBorderStyle style)
{
    // The table is indexed by TFormBorderStyle, so its order must follow bsNone, bsSingle,
    // bsSizeable, bsDialog.
    static const DWORD styles[] = {WS_POPUP, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, WS_OVERLAPPEDWINDOW,
                                   WS_POPUP | WS_CAPTION | WS_SYSMENU};
    FStyle = styles[style];
    const DWORD dialogFrame = WS_EX_DLGMODALFRAME;
    FExStyle = style == bsDialog ? (FExStyle | dialogFrame) : (FExStyle & ~dialogFrame);
    if (FHandle != nullptr) {
        // The client size is read before the style changes and set again afterwards, so the client
        // area keeps its size while the frame changes. FStyle lacks WS_VISIBLE, so the window's
        // current visibility is added back. SWP_FRAMECHANGED makes the new frame take effect.
        const int width = ClientWidth();
        const int height = ClientHeight();
        SetWindowLongPtrA(FHandle, GWL_STYLE, static_cast<LONG_PTR>(FStyle | (Visible() ? WS_VISIBLE : 0)));
        SetWindowLongPtrA(FHandle, GWL_EXSTYLE, static_cast<LONG_PTR>(FExStyle));
        SetWindowPos(FHandle, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        SetClientSize(width, height);
    }
}

void TForm::SetStayOnTop(bool stayOnTop)
{
    // The field changes even without a window, so CreateWindowExA later uses it.
    FExStyle = stayOnTop ? (FExStyle | WS_EX_TOPMOST) : (FExStyle & ~static_cast<DWORD>(WS_EX_TOPMOST));
    if (FHandle != nullptr)
        SetWindowPos(FHandle, stayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TForm::SetFont(const TFont& font)
{
    FFont = font;
    // FFont is replaced before the controls are told, so they read the new font.
    ParentFontChanged();
}

bool TForm::Visible() const
{
    // A form without a window counts as hidden.
    return FHandle != nullptr && IsWindowVisible(FHandle);
}

void TForm::Show()
{
    if (FHandle != nullptr)
        ShowWindow(FHandle, SW_SHOW);
}

void TForm::Hide()
{
    if (FHandle != nullptr)
        ShowWindow(FHandle, SW_HIDE);
}

bool TForm::CloseQuery()
{
    bool canClose = true;
    if (OnCloseQuery)
        OnCloseQuery(this, canClose);
    return canClose;
}

void TForm::Close()
{
    // A modal form does not ask OnCloseQuery here. Setting mrCancel makes the modal loop call
    // CloseModal, which asks.
    if (FModal) {
        FModalResult = mrCancel;
        return;
    }
    if (!CloseQuery())
        return;
    // Without OnClose a form hides. Any action other than caNone ends the application for the main
    // form, caMinimize included.
    TCloseAction action = caHide;
    if (OnClose)
        OnClose(this, action);
    if (action == caNone)
        return;
    if (Application != nullptr && Application->MainForm() == this) {
        Application->Terminate();
    } else if (action == caMinimize) {
        if (FHandle != nullptr)
            ShowWindow(FHandle, SW_MINIMIZE);
    } else {
        Hide();
        if (action == caFree)
            Release();
    }
}

void TForm::Release()
{
    // Without a window nothing is posted.
    if (FHandle != nullptr)
        PostMessageA(FHandle, ReleaseMessage(), 0, 0);
}

void TForm::CloseModal()
{
    // The action starts as caNone, so a refusing OnCloseQuery or a reported error keeps the form
    // open by clearing FModalResult.
    TCloseAction action = caNone;
    AtBoundary([&] {
        if (CloseQuery()) {
            action = caHide;
            if (OnClose)
                OnClose(this, action);
        }
    });
    if (action == caNone)
        FModalResult = mrNone;
    else if (action == caFree)
        Release();
}

TModalResult TForm::ShowModal()
{
    // The window must exist so it can be left out of the disabling and checked for visibility.
    CreateHandle();
    if (FModal || Visible())
        throw EInvalidOperation("Cannot make a visible window modal");
    TDisabledWindows disabled{FHandle, {}};
    // Only top-level windows of the calling thread are enumerated.
    EnumThreadWindows(GetCurrentThreadId(), DisableWindow, reinterpret_cast<LPARAM>(&disabled));
    bool freed = false;
    FFreedFlag = &freed;
    FModal = true;
    FModalResult = mrNone;
    Show();
    SetForegroundWindow(FHandle);
    MSG message;
    // The loop ends when the window is destroyed and unbound (FHandle null), when a ModalResult
    // survives CloseModal, on WM_QUIT, on a GetMessageA error, or when the form is freed.
    while (FHandle != nullptr) {
        if (FModalResult != mrNone) {
            CloseModal();
            if (FModalResult != mrNone)
                break;
        }
        const BOOL got = GetMessageA(&message, nullptr, 0, 0);
        if (got == 0) {
            // The application is ending: leave the quit for the outer loop.
            PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        if (got == -1)
            break;
        if (!IsDialogMessageA(FHandle, &message)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        if (freed)
            break;
    }
    // The disabled windows are enabled again before the form hides, so the system has an enabled
    // window to activate.
    for (HWND window : disabled.Windows)
        EnableWindow(window, TRUE);
    // A freed form returns before touching any member.
    if (freed)
        return mrCancel;
    FFreedFlag = nullptr;
    FModal = false;
    Hide();
    // A show ended by destruction, quit or error without a result answers mrCancel.
    if (FModalResult == mrNone)
        FModalResult = mrCancel;
    return FModalResult;
}

void TForm::SetDesignProperty(const TDesignProperty& property, const TDesignContext& context)
{
    const std::string& name = property.Name;
    if (name == "Caption") {
        SetCaption(DesignString(property));
    } else if (name == "Left") {
        // Left and Top only set the fields. Unlike MoveTo, they leave FPosition unchanged.
        FLeft = DesignInteger(property);
    } else if (name == "Top") {
        FTop = DesignInteger(property);
    } else if (name == "ClientWidth") {
        // Each of ClientWidth and ClientHeight keeps the other's stored value.
        SetClientSize(DesignInteger(property), FClientHeight);
    } else if (name == "ClientHeight") {
        SetClientSize(FClientWidth, DesignInteger(property));
    } else if (name == "BorderStyle") {
        SetBorderStyle(
            static_cast<TFormBorderStyle>(DesignEnum(property, {"bsNone", "bsSingle", "bsSizeable", "bsDialog"})));
    } else if (name == "Position") {
        FPosition = static_cast<TPosition>(DesignEnum(property, {"poDesigned", "poScreenCenter"}));
    } else if (name == "FormStyle") {
        SetStayOnTop(DesignEnum(property, {"fsNormal", "fsStayOnTop"}) == 1);
    } else if (name.compare(0, 5, "Font.") == 0) {
        // SetDesignFont works on a copy, so a property that fails partway leaves FFont unchanged.
        TFont font = FFont;
        SetDesignFont(font, property);
        SetFont(font);
    } else if (name == "OnCreate") {
        SetDesignEvent(OnCreate, property, context);
    } else if (name == "OnDestroy") {
        SetDesignEvent(OnDestroy, property, context);
    } else if (name == "OnShow") {
        SetDesignEvent(OnShow, property, context);
    } else if (name == "OnResize") {
        SetDesignEvent(OnResize, property, context);
    } else if (name == "OnClose") {
        SetDesignEvent(OnClose, property, context);
    } else if (name == "OnCloseQuery") {
        SetDesignEvent(OnCloseQuery, property, context);
    } else {
        // Unknown names go to the base class.
        TDesignable::SetDesignProperty(property, context);
    }
}
