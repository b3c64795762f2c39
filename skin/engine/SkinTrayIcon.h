#pragma once
// The tray icon: an icon with a hint in the shell's notification area, a popup menu on the
// right button, a double-click event, balloons, and the operations that hide the main window
// to the tray (it leaves the task bar) and show it again. The icon is added again when the
// shell restarts ("TaskbarCreated") and an add the shell refuses is retried once a second.

#include <windows.h>

#include <string>

#include "Component.h"
#include "Designable.h"
#include "Events.h"

class TForm;
class TSkinPopupMenu;

enum TBalloonFlags { bfNone, bfInfo, bfWarning, bfError };

// What the shell takes: hint 127 bytes, balloon title 63 and text 255, each with its NUL.
constexpr size_t MaxTrayHintBytes = 127;
constexpr size_t MaxBalloonTitleBytes = 63;
constexpr size_t MaxBalloonTextBytes = 255;

class TSkinTrayIcon : public TComponent, public TDesignable {
    VOKARO_CLASS_NAME(TSkinTrayIcon)
public:
    explicit TSkinTrayIcon(TComponent* owner);
    // Removes the icon from the tray.
    ~TSkinTrayIcon() override;

    bool IconVisible() const { return FIconVisible; }
    void SetIconVisible(bool visible);
    // Cut at a character boundary to what the shell takes.
    const std::string& Hint() const { return FHint; }
    void SetHint(const std::string& hint);
    // A disabled icon ignores the mouse.
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool enabled) { FEnabled = enabled; }
    // Takes ownership of icon; null shows the program's icon.
    void SetIcon(HICON icon);
    // Loads the 16 x 16 image of an icon resource of the program; raises EOSError without it.
    void LoadIconResource(const std::string& name);

    TSkinPopupMenu* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(TSkinPopupMenu* menu) { FPopupMenu = menu; }
    // The window the show and hide operations act on; by default the owner, when it is a form.
    TForm* MainWindow() const { return FMainWindow; }
    void SetMainWindow(TForm* form) { FMainWindow = form; }

    // Makes the main window visible again, restores it when minimised and brings it forward.
    void ShowMainWindow();
    // Hides the main window; a hidden window has no task-bar button.
    void HideMainWindow();
    // Shows a balloon at the icon (title and text cut to the shell's limits); false while the
    // icon is not in the tray.
    bool ShowBalloonHint(const std::string& title, const std::string& text, TBalloonFlags flags,
                         UINT timeoutMs = 10000);

    // True while the shell holds the icon.
    bool Added() const { return FAdded; }
    // The window that receives the shell's notifications.
    HWND Handle() const { return FWindow; }
    // The message the shell sends to Handle() for mouse actions on the icon.
    static constexpr UINT CallbackMessage = WM_APP + 0x5449;

    TNotifyEvent OnDblClick;

    // IconVisible, Hint, Enabled, IconResource, PopupMenu and OnDblClick.
    void SetDesignProperty(const TDesignProperty& property, const TDesignContext& context) override;

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void Notified(UINT event, POINT point);
    NOTIFYICONDATAA IconData(UINT flags) const;
    void Add();
    void Remove();
    void Update();
    HICON ShownIcon() const;

    HWND FWindow = nullptr;
    bool FIconVisible = false;
    bool FAdded = false;
    // The shell took the newer notification form: event in the low word of lParam, the
    // icon's screen point in wParam.
    bool FVersion4 = false;
    bool FEnabled = true;
    std::string FHint;
    HICON FIcon = nullptr;
    TSkinPopupMenu* FPopupMenu = nullptr;
    TForm* FMainWindow = nullptr;
};
