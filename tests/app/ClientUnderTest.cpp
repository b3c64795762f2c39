/*
 * Runs the real client from a scratch folder and drives it through Win32 calls. The constructor
 * copies the program, and the skin and Settings.ini when asked, then Start launches the process
 * and waits for its main window, first reading and dismissing an error-report dialog when one is
 * expected. Windows are found by listing the top-level windows of the client's process by class,
 * and children by hit-testing points in the main window. Clicks, keys and tray notifications are
 * sent or posted as messages, and only the cursor is really moved. TScreenPixels copies a
 * rectangle of the screen into an array of COLORREF values.
 */
#include "ClientUnderTest.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "LirraClient.h"
#include "SkinTrayIcon.h"

namespace {
struct TProcessWindowSearch {
    DWORD Process;
    const char* ClassName;
    HWND Found;
};

// Returning FALSE ends EnumWindows at the first window of the process whose class matches,
// ignoring letter case. The tray-icon class is accepted even when that window is not visible.
BOOL CALLBACK FindVisibleProcessWindow(HWND window, LPARAM data)
{
    auto* search = reinterpret_cast<TProcessWindowSearch*>(data);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    char className[64] = {};
    GetClassNameA(window, className, sizeof(className));
    if (process == search->Process && lstrcmpiA(className, search->ClassName) == 0
        && (IsWindowVisible(window) || lstrcmpA(search->ClassName, "VokaroTrayIconWindow") == 0)) {
        search->Found = window;
        return FALSE;
    }
    return TRUE;
}

// EnumChildWindows visits all descendants, so nested Static controls are collected too, each with
// its text.
BOOL CALLBACK CollectStaticText(HWND window, LPARAM data)
{
    char className[16] = {};
    GetClassNameA(window, className, sizeof(className));
    if (lstrcmpiA(className, "Static") == 0)
        reinterpret_cast<std::vector<std::string>*>(data)->push_back(WindowText(window));
    return TRUE;
}
} // namespace

std::string WindowText(HWND window)
{
    char text[512] = {};
    GetWindowTextA(window, text, sizeof(text) - 1);
    return text;
}

std::vector<std::string> StaticTexts(HWND dialog)
{
    std::vector<std::string> texts;
    EnumChildWindows(dialog, CollectStaticText, reinterpret_cast<LPARAM>(&texts));
    return texts;
}

RECT ClientScreenRect(HWND window)
{
    RECT rect;
    GetClientRect(window, &rect);
    // The rectangle's two corners are mapped as two points, turning client coordinates into screen
    // coordinates.
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

RECT WorkArea()
{
    RECT area;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

TClientUnderTest::TClientUnderTest(const TClientOptions& options) : FOptions(options)
{
    // EXPECT rather than ASSERT, because ASSERT cannot leave a constructor; the later steps still
    // run after a failure.
    EXPECT_TRUE(CopyFileA(VOKARO_EXE_PATH, ProgramFile().c_str(), FALSE));
    if (options.WithSkin) {
        std::error_code error;
        std::filesystem::create_directories(FFolder.Path() + "Skins\\Full", error);
        std::filesystem::copy(VOKARO_SKIN_DIR, FFolder.Path() + "Skins\\Full", error);
        EXPECT_FALSE(error) << error.message();
    }
    if (!options.Settings.empty()) {
        const std::string settings = FFolder.Path() + "Settings.ini";
        // Binary mode writes the settings bytes unchanged, with no newline translation.
        FILE* file = fopen(settings.c_str(), "wb");
        fwrite(options.Settings.data(), 1, options.Settings.size(), file);
        fclose(file);
    }
    Start();
}

void TClientUnderTest::StartAgain()
{
    EXPECT_FALSE(FProcess->Running()) << "the client still runs";
    // Cleared so that Start waits for the new process's window rather than returning the old
    // handle.
    FWindow = nullptr;
    Start();
}

std::string TClientUnderTest::ProgramFile() const
{
    return FFolder.Path() + "Vokaro.exe";
}

void TClientUnderTest::Start()
{
    FProcess = std::make_unique<TTestProcess>(ProgramFile(), FOptions.Arguments);
    // The error report is a standard dialog of class "#32770". Its static texts are joined in
    // z-order into FErrorReport, then it is answered by posting IDOK.
    if (FOptions.ExpectErrorReport) {
        HWND box = nullptr;
        WaitUntil([&] { return (box = ProcessWindow("#32770")) != nullptr; }, ClientTimeout);
        if (box != nullptr) {
            for (const std::string& text : StaticTexts(box))
                FErrorReport += text;
            PostMessageA(box, WM_COMMAND, IDOK, 0);
        }
    }
    // FWindow stays null when no main window appears within ClientTimeout.
    WaitUntil([&] { return (FWindow = ProcessWindow("TfmLirraClient")) != nullptr; }, ClientTimeout);
}

TClientUnderTest::~TClientUnderTest()
{
    // Nothing is done when the process has already ended; otherwise the client is sent its Exit
    // command and given ClientTimeout to end.
    if (!FProcess->Running())
        return;
    const HWND window = FindProcessWindow("TfmLirraClient", FProcess->Id());
    if (window != nullptr)
        PostMessageA(window, WM_COMMAND, cmExit, 0);
    FProcess->WaitForExit(ClientTimeout);
}

HWND TClientUnderTest::ProcessWindow(const char* className) const
{
    TProcessWindowSearch search{FProcess->Id(), className, nullptr};
    EnumWindows(FindVisibleProcessWindow, reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

// Walks down from the main window, mapping the point into each child's coordinates, until no
// deeper visible child holds it. A point on the main window itself gives null. CaptionLabel's
// point (110, 8) passes through the caption strip to its label.
HWND TClientUnderTest::ChildAt(int x, int y) const
{
    HWND parent = FWindow;
    POINT point = {x, y};
    for (;;) {
        const HWND child = ChildWindowFromPointEx(parent, point, CWP_SKIPINVISIBLE);
        if (child == nullptr || child == parent)
            return parent == FWindow ? nullptr : parent;
        MapWindowPoints(parent, child, &point, 1);
        parent = child;
    }
}

HWND TClientUnderTest::Button(int fromRight) const
{
    RECT client;
    GetClientRect(FWindow, &client);
    // Close ends 28 pixels from the right edge; minimise and option lie left of it, 26 wide.
    static const int offsets[] = {28 + 18, 28 + 36 + 13, 28 + 36 + 26 + 13};
    const HWND child = ChildWindowFromPointEx(FWindow, POINT{client.right - offsets[fromRight], 8}, CWP_SKIPINVISIBLE);
    return child == FWindow ? nullptr : child;
}

void TClientUnderTest::Click(HWND child) const
{
    RECT rect;
    GetClientRect(child, &rect);
    // The centre is in the child's client coordinates for the messages, and a copy is turned into
    // screen coordinates for the cursor.
    POINT centre = {rect.right / 2, rect.bottom / 2};
    POINT screen = centre;
    ClientToScreen(child, &screen);
    // The cursor rests over the button first, as a user's does before pressing it.
    SetCursorPos(screen.x, screen.y);
    // Waits up to 2 seconds for the cursor to be over the child, so the move and press go to a
    // hovered button.
    WaitUntil([&] { return WindowFromPoint(screen) == child; }, 2000);
    SendMessageA(child, WM_MOUSEMOVE, 0, MAKELPARAM(centre.x, centre.y));
    SendMessageA(child, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(centre.x, centre.y));
    // The release is posted: a click may open a menu that waits for the user.
    PostMessageA(child, WM_LBUTTONUP, 0, MAKELPARAM(centre.x, centre.y));
}

HWND TClientUnderTest::OpenOptionMenu() const
{
    Click(Button(2));
    return WaitForMenu();
}

void TClientUnderTest::Choose(HWND menu, int steps) const
{
    // Moves through the entries one key at a time; -2 posts Up twice, then Enter.
    for (int i = 0; i < (steps < 0 ? -steps : steps); ++i)
        PostMessageA(menu, WM_KEYDOWN, steps < 0 ? VK_UP : VK_DOWN, 0);
    PostMessageA(menu, WM_KEYDOWN, VK_RETURN, 0);
}

void TClientUnderTest::DoubleClickTrayIcon() const
{
    // The same lParam serves both forms of the shell's notification.
    PostMessageA(TrayWindow(), TSkinTrayIcon::CallbackMessage, MAKEWPARAM(500, 700), WM_LBUTTONDBLCLK);
}

HWND TClientUnderTest::OpenTrayMenu() const
{
    // Of the two forms of the shell's notification, the icon heeds exactly one.
    PostMessageA(TrayWindow(), TSkinTrayIcon::CallbackMessage, MAKEWPARAM(500, 700), WM_RBUTTONUP);
    PostMessageA(TrayWindow(), TSkinTrayIcon::CallbackMessage, MAKEWPARAM(500, 700), WM_CONTEXTMENU);
    return WaitForMenu();
}

HWND TClientUnderTest::WaitForMenu() const
{
    HWND menu = nullptr;
    // "#32768" is the class of a popup menu window.
    WaitUntil([&] { return (menu = ProcessWindow("#32768")) != nullptr; }, ClientTimeout);
    return menu;
}

bool TClientUnderTest::WaitVisible(bool visible) const
{
    // When waiting to be shown, a minimised window does not count as shown.
    return WaitUntil([&] { return visible ? IsWindowVisible(FWindow) && !IsIconic(FWindow) : !IsWindowVisible(FWindow); },
                     ClientTimeout);
}

TScreenPixels::TScreenPixels(const RECT& area) : FWidth(area.right - area.left), FHeight(area.bottom - area.top)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = FWidth;
    // A negative height makes the bitmap top-down, so row 0 is the area's top row, as Pixel
    // expects.
    info.bmiHeader.biHeight = -FHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    HDC screen = GetDC(nullptr);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC memory = CreateCompatibleDC(screen);
    const HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, FWidth, FHeight, screen, area.left, area.top, SRCCOPY);
    // Makes sure the copy is complete before the bitmap bits are read.
    GdiFlush();
    const auto* pixels = static_cast<const DWORD*>(bits);
    for (int i = 0; i < FWidth * FHeight; ++i)
        FPixels.push_back(RGB((pixels[i] >> 16) & 0xFF, (pixels[i] >> 8) & 0xFF, pixels[i] & 0xFF));
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(bitmap);
    ReleaseDC(nullptr, screen);
}

COLORREF TScreenPixels::Pixel(int x, int y) const
{
    // Row-major index y*width+x; at() throws std::out_of_range for a point outside the area.
    return FPixels.at(static_cast<size_t>(y) * static_cast<size_t>(FWidth) + static_cast<size_t>(x));
}
