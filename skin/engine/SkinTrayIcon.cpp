/*
 * Keeps one notification-area icon for the program, owned by a hidden tool window whose procedure
 * receives the shell's callbacks. Add, Update and Remove send NIM_ADD, NIM_MODIFY and NIM_DELETE
 * with data built by IconData, and FAdded tracks whether the shell holds the icon. A failed add is
 * retried on a one-second timer, and a shell restart adds the icon again. Callbacks are decoded
 * for the version the shell accepted; a double click runs OnDblClick and the menu event shows the
 * popup menu at the point.
 */
#include "SkinTrayIcon.h"

#include <shellapi.h>
#include <windowsx.h>

#include <cstring>

#include "Application.h"
#include "Exceptions.h"
#include "Form.h"
#include "GbkText.h"
#include "SkinPopupMenu.h"
#include "SkinnedWindow.h"

namespace {
constexpr const char* WindowClassName = "VokaroTrayIconWindow";
constexpr UINT IconId = 1;
// The only timer id, used for retrying a failed NIM_ADD.
constexpr UINT_PTR RetryTimer = 1;
// The texts' limits are the shell's buffers, each with room for the NUL.
static_assert(sizeof(NOTIFYICONDATAA::szTip) == MaxTrayHintBytes + 1, "hint buffer");
static_assert(sizeof(NOTIFYICONDATAA::szInfoTitle) == MaxBalloonTitleBytes + 1, "balloon title buffer");
static_assert(sizeof(NOTIFYICONDATAA::szInfo) == MaxBalloonTextBytes + 1, "balloon text buffer");
constexpr UINT RetryIntervalMs = 1000;

UINT TaskbarCreatedMessage()
{
    // Registered on first use; the shell broadcasts this message when the taskbar is created
    // again.
    static const UINT message = RegisterWindowMessageA("TaskbarCreated");
    return message;
}

void CopyText(char* target, size_t targetSize, const std::string& text)
{
    // The text is cut to targetSize - 1 bytes so that the NUL copied with it still fits.
    const std::string cut = CutGbkText(text, targetSize - 1);
    std::memcpy(target, cut.c_str(), cut.size() + 1);
}
} // namespace

// There is a main window only when the owner is a form; otherwise ShowMainWindow and
// HideMainWindow do nothing.
TSkinTrayIcon::TSkinTrayIcon(TComponent* owner) : TComponent(owner), FMainWindow(dynamic_cast<TForm*>(owner))
{
    RegisterSkinWindowClass(WindowClassName, WindowProc);
    // A top-level window, hidden: the shell's "TaskbarCreated" broadcast reaches only those.
    FWindow = CreateWindowExA(WS_EX_TOOLWINDOW, WindowClassName, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                              GetModuleHandleA(nullptr), this);
    if (FWindow == nullptr)
        throw EOSError(GetLastError(), "Cannot create the tray icon's window");
}

TSkinTrayIcon::~TSkinTrayIcon()
{
    Remove();
    // Clearing the pointer first keeps messages sent during destruction from reaching this object.
    SetWindowLongPtrA(FWindow, GWLP_USERDATA, 0);
    DestroyWindow(FWindow);
    if (FIcon != nullptr)
        DestroyIcon(FIcon);
}

void TSkinTrayIcon::SetIconVisible(bool visible)
{
    FIconVisible = visible;
    // The wanted state is stored even when the add fails, so the retry timer and a taskbar restart
    // can add the icon later.
    if (visible)
        Add();
    else
        Remove();
}

void TSkinTrayIcon::SetHint(const std::string& hint)
{
    FHint = CutGbkText(hint, MaxTrayHintBytes);
    Update();
}

void TSkinTrayIcon::SetIcon(HICON icon)
{
    // The tray icon owns the icon it is given and destroys the one it held before.
    if (FIcon != nullptr)
        DestroyIcon(FIcon);
    FIcon = icon;
    Update();
}

void TSkinTrayIcon::LoadIconResource(const std::string& name)
{
    auto* icon = static_cast<HICON>(LoadImageA(GetModuleHandleA(nullptr), name.c_str(), IMAGE_ICON,
                                               GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    if (icon == nullptr)
        throw EOSError(GetLastError(), Format("Icon resource %s is not found", name.c_str()));
    SetIcon(icon);
}

HICON TSkinTrayIcon::ShownIcon() const
{
    if (FIcon != nullptr)
        return FIcon;
    // Shared images: loaded once and never freed.
    auto* icon = static_cast<HICON>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(1), IMAGE_ICON,
                                               GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON),
                                               LR_SHARED));
    // Resource 1 at small-icon size, else the platform's application icon.
    return icon != nullptr ? icon : LoadIconA(nullptr, IDI_APPLICATION);
}

NOTIFYICONDATAA TSkinTrayIcon::IconData(UINT flags) const
{
    NOTIFYICONDATAA data = {};
    data.cbSize = sizeof(data);
    data.hWnd = FWindow;
    data.uID = IconId;
    data.uFlags = flags;
    data.uCallbackMessage = CallbackMessage;
    data.hIcon = ShownIcon();
    CopyText(data.szTip, sizeof(data.szTip), FHint);
    return data;
}

void TSkinTrayIcon::Add()
{
    if (FAdded)
        return;
    NOTIFYICONDATAA data = IconData(NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_SHOWTIP);
    if (!Shell_NotifyIconA(NIM_ADD, &data)) {
        // On failure FAdded stays false, and the timer calls Add again each second.
        SetTimer(FWindow, RetryTimer, RetryIntervalMs, nullptr);
        return;
    }
    KillTimer(FWindow, RetryTimer);
    FAdded = true;
    // Version 4 changes how callbacks carry the event and the point; FVersion4 records whether the
    // shell accepted it.
    data.uVersion = NOTIFYICON_VERSION_4;
    FVersion4 = Shell_NotifyIconA(NIM_SETVERSION, &data) != FALSE;
}

void TSkinTrayIcon::Remove()
{
    KillTimer(FWindow, RetryTimer);
    if (!FAdded)
        return;
    NOTIFYICONDATAA data = IconData(0);
    Shell_NotifyIconA(NIM_DELETE, &data);
    FAdded = false;
}

void TSkinTrayIcon::Update()
{
    if (!FAdded)
        return;
    NOTIFYICONDATAA data = IconData(NIF_ICON | NIF_TIP | NIF_SHOWTIP);
    Shell_NotifyIconA(NIM_MODIFY, &data);
}

bool TSkinTrayIcon::ShowBalloonHint(const std::string& title, const std::string& text, TBalloonFlags flags,
                                    UINT timeoutMs)
{
    if (!FAdded)
        return false;
    static const DWORD icons[] = {NIIF_NONE, NIIF_INFO, NIIF_WARNING, NIIF_ERROR};
    NOTIFYICONDATAA data = IconData(NIF_INFO);
    CopyText(data.szInfoTitle, sizeof(data.szInfoTitle), title);
    CopyText(data.szInfo, sizeof(data.szInfo), text);
    // flags picks the shell icon by its position in the table: none, info, warning, error.
    data.dwInfoFlags = icons[flags];
    data.uTimeout = timeoutMs;
    return Shell_NotifyIconA(NIM_MODIFY, &data) != FALSE;
}

void TSkinTrayIcon::ShowMainWindow()
{
    if (FMainWindow == nullptr || FMainWindow->Handle() == nullptr)
        return;
    const HWND window = FMainWindow->Handle();
    ShowWindow(window, IsIconic(window) ? SW_RESTORE : SW_SHOW);
    SetForegroundWindow(window);
}

void TSkinTrayIcon::HideMainWindow()
{
    if (FMainWindow != nullptr && FMainWindow->Handle() != nullptr)
        ShowWindow(FMainWindow->Handle(), SW_HIDE);
}

LRESULT CALLBACK TSkinTrayIcon::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE)
        SetWindowLongPtrA(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams));
    auto* tray = reinterpret_cast<TSkinTrayIcon*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    // FWindow is set only after CreateWindowExA returns, so messages sent during creation go to
    // the default procedure. Exceptions go to the application's handler and do not leave the
    // window procedure.
    if (tray != nullptr && tray->FWindow == window) {
        try {
            return tray->HandleMessage(message, wParam, lParam);
        } catch (...) {
            if (Application != nullptr)
                Application->HandleException();
            return 0;
        }
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT TSkinTrayIcon::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == CallbackMessage) {
        // Under version 4, the low word of lParam is the event and wParam holds the point. In the
        // older form lParam is the event alone and carries no point, so the cursor position is
        // used.
        if (FVersion4)
            Notified(LOWORD(lParam), POINT{GET_X_LPARAM(wParam), GET_Y_LPARAM(wParam)});
        else {
            POINT cursor = {0, 0};
            GetCursorPos(&cursor);
            Notified(static_cast<UINT>(lParam), cursor);
        }
        return 0;
    }
    if (message == TaskbarCreatedMessage()) {
        // The shell started again with an empty tray.
        FAdded = false;
        if (FIconVisible)
            Add();
        return 0;
    }
    if (message == WM_TIMER && wParam == RetryTimer) {
        // The timer stops once the icon is no longer wanted; after a success, Add stops it itself.
        if (FIconVisible)
            Add();
        else
            KillTimer(FWindow, RetryTimer);
        return 0;
    }
    return DefWindowProcA(FWindow, message, wParam, lParam);
}

void TSkinTrayIcon::Notified(UINT event, POINT point)
{
    if (!FEnabled)
        return;
    // The menu opens on WM_CONTEXTMENU under version 4, and on right-button release otherwise.
    const UINT menuEvent = FVersion4 ? WM_CONTEXTMENU : WM_RBUTTONUP;
    if (event == WM_LBUTTONDBLCLK) {
        if (OnDblClick)
            OnDblClick(this);
    } else if (event == menuEvent && FPopupMenu != nullptr) {
        FPopupMenu->Popup(point.x, point.y);
    }
}

void TSkinTrayIcon::SetDesignProperty(const TDesignProperty& property, const TDesignContext& context)
{
    const std::string& name = property.Name;
    if (name == "IconVisible") {
        SetIconVisible(DesignBoolean(property));
    } else if (name == "Hint") {
        SetHint(DesignString(property));
    } else if (name == "Enabled") {
        SetEnabled(DesignBoolean(property));
    } else if (name == "IconResource") {
        LoadIconResource(DesignString(property));
    } else if (name == "PopupMenu") {
        // The value names a component in the design context, and that component must be a popup
        // menu.
        auto* menu = dynamic_cast<TSkinPopupMenu*>(&context.Component(DesignIdentifier(property)));
        if (menu == nullptr)
            throw EReadError(Format("%s is not a popup menu", property.Value.Text.c_str()));
        SetPopupMenu(menu);
    } else if (name == "OnDblClick") {
        SetDesignEvent(OnDblClick, property, context);
    } else {
        TDesignable::SetDesignProperty(property, context);
    }
}
