#pragma once
// The real client started from a folder of its own (program, skin, Settings.ini), and what a
// user sees of it: its window, the parts of its caption bar, its menus and dialogs, and the
// pixels on the screen.

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "TestProcess.h"

constexpr DWORD ClientTimeout = 20000;

struct TClientOptions {
    // The text of Settings.ini beside the program; none when empty.
    std::string Settings = {};
    std::vector<std::string> Arguments = {};
    bool WithSkin = true;
    // Answers the missing skin's error report and records its text.
    bool ExpectErrorReport = false;
};

class TClientUnderTest {
public:
    explicit TClientUnderTest(const TClientOptions& options);
    // Ends the client through its Exit command (or by force) when it still runs.
    ~TClientUnderTest();
    TClientUnderTest(const TClientUnderTest&) = delete;
    TClientUnderTest& operator=(const TClientUnderTest&) = delete;

    // Starts the program again from its folder, as it is now, once the first run has ended.
    void StartAgain();

    HWND Window() const { return FWindow; }
    TTestProcess& Process() const { return *FProcess; }
    const std::string& Folder() const { return FFolder.Path(); }
    const std::string& ErrorReport() const { return FErrorReport; }

    // The innermost child window at a point of the window's client area.
    HWND ChildAt(int x, int y) const;
    HWND CaptionLabel() const { return ChildAt(110, 8); }
    HWND CaptionStrip() const { return GetParent(CaptionLabel()); }
    // The three buttons from the right: close, minimise, option.
    HWND Button(int fromRight) const;
    // The window of the client's process of that class, visible, or null.
    HWND ProcessWindow(const char* className) const;
    // The window's tray-icon window (notifications from the shell go there).
    HWND TrayWindow() const { return ProcessWindow("VokaroTrayIconWindow"); }

    // Presses and releases the left button on a child window, as a click does.
    void Click(HWND child) const;
    // Opens the option button's menu and waits for it; null when none opened.
    HWND OpenOptionMenu() const;
    // Chooses the menu's entry that many steps down (or up, when negative) from none.
    void Choose(HWND menu, int steps) const;
    void DoubleClickTrayIcon() const;
    // Opens the tray icon's menu, as a right click on the icon does, and waits for it.
    HWND OpenTrayMenu() const;
    // Waits until the window shows, not minimised, or until it is hidden.
    bool WaitVisible(bool visible) const;

private:
    std::string ProgramFile() const;
    void Start();
    HWND WaitForMenu() const;

    TClientOptions FOptions;
    TScratchFolder FFolder;
    std::unique_ptr<TTestProcess> FProcess;
    HWND FWindow = nullptr;
    std::string FErrorReport;
};

std::string WindowText(HWND window);
// The texts of a dialog's static controls, in z-order.
std::vector<std::string> StaticTexts(HWND dialog);
RECT ClientScreenRect(HWND window);
RECT WorkArea();

// A part of the screen as the user sees it.
class TScreenPixels {
public:
    explicit TScreenPixels(const RECT& area);
    // In coordinates relative to the area's top-left corner.
    COLORREF Pixel(int x, int y) const;

private:
    int FWidth = 0;
    int FHeight = 0;
    std::vector<COLORREF> FPixels;
};
