// The client as its user meets it, started as a real process from a folder of its own: the
// window's size, caption and page, its caption bar, the tray, the menu, Exit, and the About
// box. Under Wine the browser control requests its pages but draws none, so what is checked of
// the page is the request that reached the fixture server, never a drawn page.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "ClientUnderTest.h"
#include "FixtureServer.h"
#include "ServiceSite.h"
#include "TrayIconWatch.h"
#include "UltraOsSystem.h"

namespace {
const std::string AppName = std::string("Vokaro(") + SiteHostName(ServiceSiteUrl) + ")";
const COLORREF Slate = RGB(0x1F, 0x23, 0x2A);

std::string SizeSettings(int width, int height, const std::string& more = {})
{
    return "[General]\r\nClientWidth=" + std::to_string(width) + "\r\nClientHeight=" + std::to_string(height)
           + "\r\n" + more;
}

std::string WindowClassName(HWND window)
{
    char name[64] = {};
    GetClassNameA(window, name, sizeof(name));
    return name;
}

bool Inside(const RECT& inner, const RECT& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right
           && inner.bottom <= outer.bottom;
}

struct TStartCase {
    const char* Name;
    std::string Settings;
    int Width;
    int Height;
    std::string PageQuery; // the home page's query at the fixture server, when it names one
};

void PrintTo(const TStartCase& test, std::ostream* out)
{
    *out << test.Name;
}

class StartTest : public testing::TestWithParam<TStartCase> {};

TEST_P(StartTest, SizeCaptionAndPageFollowTheSettings)
{
    const TStartCase& test = GetParam();
    ResetFixtureRequests();
    std::string settings = test.Settings;
    if (!test.PageQuery.empty())
        settings += "HomeUrl=" + FixtureUrl("/r?text=player&" + test.PageQuery) + "\r\n";
    const TClientUnderTest client({settings, {}, true, false});
    ASSERT_NE(client.Window(), nullptr);

    const RECT area = ClientScreenRect(client.Window());
    EXPECT_EQ(area.right - area.left, test.Width);
    EXPECT_EQ(area.bottom - area.top, test.Height);
    RECT frame;
    GetWindowRect(client.Window(), &frame);
    EXPECT_TRUE(Inside(frame, WorkArea())) << "the window lies inside the work area";
    EXPECT_EQ(WindowText(client.Window()), AppName);
    if (!test.PageQuery.empty()) {
        EXPECT_TRUE(WaitUntil([&] { return FixtureRequests().find("GET /r?text=player&" + test.PageQuery) != std::string::npos; },
                              ClientTimeout))
            << FixtureRequests();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Settings, StartTest,
    testing::Values(TStartCase{"NoSettingsFile", "", 400, 560, ""},
                    TStartCase{"SizeAndHomePage", SizeSettings(640, 480), 640, 480, "page=home"},
                    TStartCase{"HostileValues", SizeSettings(0, -5, "HomeUrl=file:///C:/windows/notepad.exe\r\n"), 400, 560, ""},
                    TStartCase{"SizesBeyondTheScreen", SizeSettings(99999, 99999), 400, 560, ""}),
    [](const testing::TestParamInfo<TStartCase>& info) { return std::string(info.param.Name); });

TEST(MainWindow, CloseRequestsHideToTheTrayAndTheTrayOrASecondStartBringsItBack)
{
    const TClientUnderTest client({});
    ASSERT_NE(client.Window(), nullptr);
    ASSERT_NE(client.TrayWindow(), nullptr);
    const HWND window = client.Window();
    // Alt+F4 reaches the window as the system key it is.
    const std::vector<std::pair<const char*, std::function<void()>>> closes = {
        {"close button", [&] { client.Click(client.Button(0)); }},
        {"WM_CLOSE", [&] { PostMessageA(window, WM_CLOSE, 0, 0); }},
        {"SC_CLOSE", [&] { PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0); }},
        {"Alt+F4", [&] { PostMessageA(window, WM_SYSKEYDOWN, VK_F4, 1 << 29); }},
    };
    for (size_t i = 0; i < closes.size(); ++i) {
        SCOPED_TRACE(closes[i].first);
        closes[i].second();
        ASSERT_TRUE(client.WaitVisible(false));
        EXPECT_TRUE(client.Process().Running());
        if (i % 2 == 0) {
            client.DoubleClickTrayIcon();
        } else {
            const TTestProcess second(client.Folder() + "Vokaro.exe", {});
            EXPECT_TRUE(second.WaitForExit(ClientTimeout));
        }
        ASSERT_TRUE(client.WaitVisible(true));
        // Wine's stand-alone tray window, which shows the icons when no tray is on the X display,
        // may take the activation first as the icon reappears; the window comes forward after it.
        EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == window; }, 5000))
            << WindowClassName(GetForegroundWindow());
    }

    // Minimised first, then hidden: it comes back restored.
    client.Click(client.Button(1));
    ASSERT_TRUE(WaitUntil([&] { return IsIconic(window) != FALSE; }, ClientTimeout));
    PostMessageA(window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(window); }, ClientTimeout));
    client.DoubleClickTrayIcon();
    ASSERT_TRUE(client.WaitVisible(true));
}

TEST(MainWindow, TheEndOfTheSessionIsNotRefusedAndEndsTheClientAsExitDoes)
{
    TClientUnderTest client({});
    ASSERT_NE(client.Window(), nullptr);
    EXPECT_EQ(SendMessageA(client.Window(), WM_QUERYENDSESSION, 0, 0), TRUE);
    EXPECT_TRUE(IsWindowVisible(client.Window())) << "the query alone changes nothing";
    PostMessageA(client.Window(), WM_ENDSESSION, TRUE, 0);
    ASSERT_TRUE(client.Process().WaitForExit(ClientTimeout));
    EXPECT_EQ(client.Process().ExitCode(), 0u);
}

class ButtonsTest : public testing::TestWithParam<int> {};

TEST_P(ButtonsTest, ButtonsLieInsideTheWindowAndWork)
{
    const int width = GetParam();
    TClientUnderTest client({SizeSettings(width, 300)});
    ASSERT_NE(client.Window(), nullptr);
    const RECT window = ClientScreenRect(client.Window());
    ASSERT_EQ(window.right - window.left, width);
    const int widths[] = {36, 26, 26};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const HWND button = client.Button(i);
        ASSERT_NE(button, nullptr);
        const RECT rect = ClientScreenRect(button);
        EXPECT_EQ(rect.right - rect.left, widths[i]);
        EXPECT_EQ(rect.top - window.top, 1);
        EXPECT_TRUE(Inside(rect, window));
    }
    EXPECT_EQ(ClientScreenRect(client.Button(0)).right, window.right - 28) << "the design's distance from the edge";
    // The strip ends before the option button.
    const RECT strip = ClientScreenRect(client.CaptionStrip());
    EXPECT_EQ(strip.left - window.left, 108);
    EXPECT_LT(strip.right, ClientScreenRect(client.Button(2)).left);

    // Close first: under Wine a press synthesized just after a restore from minimised may lose
    // its capture to the restore's late window events.
    client.Click(client.Button(0));
    ASSERT_TRUE(client.WaitVisible(false));
    EXPECT_TRUE(client.Process().Running());
    client.DoubleClickTrayIcon();
    ASSERT_TRUE(client.WaitVisible(true));
    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == client.Window(); }, 5000));
    client.Click(client.Button(1));
    ASSERT_TRUE(WaitUntil([&] { return IsIconic(client.Window()) != FALSE; }, ClientTimeout));
    client.DoubleClickTrayIcon();
    ASSERT_TRUE(client.WaitVisible(true));
}

INSTANTIATE_TEST_SUITE_P(Widths, ButtonsTest, testing::Values(400, 640, 736));

TEST(MainWindow, ExitFromTheMenuRemovesTheIconAndEndsWithZero)
{
    TClientUnderTest client({});
    ASSERT_NE(client.Window(), nullptr);
    const HWND tray = client.TrayWindow();
    ASSERT_NE(tray, nullptr);
    const HWND menu = client.OpenOptionMenu();
    ASSERT_NE(menu, nullptr);
    // The menu's top-left corner lies one pixel below the option button's bottom-left corner.
    RECT button;
    GetWindowRect(client.Button(2), &button);
    RECT menuRect;
    GetWindowRect(menu, &menuRect);
    EXPECT_EQ(menuRect.left, button.left);
    EXPECT_EQ(menuRect.top, button.bottom + 1);

    client.Choose(menu, -1);
    ASSERT_TRUE(client.Process().WaitForExit(ClientTimeout));
    EXPECT_EQ(client.Process().ExitCode(), 0u);
}

TEST(MainWindow, DebugSwitchShowsTheSizeInTheCaptionAndMakesTheFrameSizeable)
{
    TClientUnderTest plain({});
    ASSERT_NE(plain.Window(), nullptr);
    RECT frame;
    GetWindowRect(plain.Window(), &frame);
    EXPECT_EQ(SendMessageA(plain.Window(), WM_NCHITTEST, 0, MAKELPARAM(frame.right - 1, frame.bottom - 1)), HTCLIENT);
    PostMessageA(plain.Window(), WM_COMMAND, 102, 0);
    ASSERT_TRUE(plain.Process().WaitForExit(ClientTimeout));

    TClientUnderTest client({"", {"-_DEBUG_"}});
    ASSERT_NE(client.Window(), nullptr);
    EXPECT_EQ(WindowText(client.Window()), AppName + " - [400 x 560]");
    GetWindowRect(client.Window(), &frame);
    EXPECT_EQ(SendMessageA(client.Window(), WM_NCHITTEST, 0, MAKELPARAM(frame.right - 1, frame.bottom - 1)),
              HTBOTTOMRIGHT);
    SetWindowPos(client.Window(), nullptr, 0, 0, 520, 430, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(WindowText(client.Window()), AppName + " - [520 x 430]");
    // The buttons followed the new width.
    EXPECT_EQ(ClientScreenRect(client.Button(0)).right, ClientScreenRect(client.Window()).right - 28);
}

// The hint is read where the shell receives it: a spy in the client writes down every call
// of the tray icon to the shell's notification area (Wine's tray shows no hint to read).
TEST(MainWindow, TheTrayHintIsTheCaptionAtStartAndAfterEveryResizeAndExitRemovesTheIcon)
{
    const TTrayIconWatch watch;
    ASSERT_TRUE(watch.Hooked());
    TClientUnderTest client({"", {"-_DEBUG_"}});
    ASSERT_NE(client.Window(), nullptr);
    ASSERT_TRUE(watch.Watching());
    const std::vector<TTrayIconCall> start = watch.Calls();
    ASSERT_FALSE(start.empty());
    EXPECT_EQ(start.front().Action, "add");
    EXPECT_NE(start.front().Flags & NIF_TIP, 0u) << "the icon comes with its hint";
    EXPECT_EQ(WindowText(client.Window()), AppName + " - [400 x 560]");
    EXPECT_EQ(watch.LastTip(), WindowText(client.Window()));

    for (const SIZE size : {SIZE{520, 430}, SIZE{610, 300}}) {
        SetWindowPos(client.Window(), nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
        const std::string caption =
            AppName + " - [" + std::to_string(size.cx) + " x " + std::to_string(size.cy) + "]";
        EXPECT_EQ(WindowText(client.Window()), caption);
        EXPECT_TRUE(WaitUntil([&] { return watch.LastTip() == caption; }, ClientTimeout)) << watch.LastTip();
    }

    client.Choose(client.OpenTrayMenu(), -1);
    ASSERT_TRUE(client.Process().WaitForExit(ClientTimeout));
    EXPECT_EQ(client.Process().ExitCode(), 0u);
    EXPECT_EQ(watch.Calls().back().Action, "delete");
}

// Presses a mouse button at a screen point, moves the cursor by (dx, dy) in steps and releases
// the button, as a real mouse does.
void DragWithMouse(POINT from, int dx, int dy, DWORD down, DWORD up)
{
    SetCursorPos(from.x, from.y);
    Sleep(100);
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = down;
    SendInput(1, &input, sizeof(input));
    Sleep(100);
    for (int step = 1; step <= 4; ++step) {
        SetCursorPos(from.x + dx * step / 4, from.y + dy * step / 4);
        input.mi.dwFlags = MOUSEEVENTF_MOVE;
        SendInput(1, &input, sizeof(input));
        Sleep(100);
    }
    input.mi.dwFlags = up;
    SendInput(1, &input, sizeof(input));
    Sleep(300);
}

TEST(MainWindow, CaptionDragMovesTheWindowWithTheLeftButtonOnly)
{
    const TClientUnderTest client({});
    ASSERT_NE(client.Window(), nullptr);
    SetForegroundWindow(client.Window());
    RECT start;
    GetWindowRect(client.Window(), &start);
    const RECT strip = ClientScreenRect(client.CaptionStrip());
    // The label fills the strip and lets presses through to it; the drag ends 60 pixels below
    // the strip, so it goes on outside it.
    const POINT onLabel = {(strip.left + strip.right) / 2, strip.top + 7};
    ASSERT_EQ(ClientScreenRect(client.CaptionLabel()).left, strip.left) << "the label fills the strip";
    ASSERT_EQ(ClientScreenRect(client.CaptionLabel()).right, strip.right);

    DragWithMouse(onLabel, -40, 60, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP);
    RECT after;
    GetWindowRect(client.Window(), &after);
    EXPECT_EQ(after.left, start.left) << "the right button does not drag";
    EXPECT_EQ(after.top, start.top);

    DragWithMouse(onLabel, -40, 60, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);
    GetWindowRect(client.Window(), &after);
    EXPECT_EQ(after.left, start.left - 40);
    EXPECT_EQ(after.top, start.top + 60);

    // Released, the window no longer follows the cursor.
    SetCursorPos(onLabel.x + 50, onLabel.y + 100);
    Sleep(300);
    RECT resting;
    GetWindowRect(client.Window(), &resting);
    EXPECT_EQ(resting.left, after.left);

    // A drag whose capture is taken away ends, though the button is still held.
    const POINT grip = {ClientScreenRect(client.CaptionStrip()).left + 20, ClientScreenRect(client.CaptionStrip()).top + 7};
    SetCursorPos(grip.x, grip.y);
    Sleep(100);
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    SendInput(1, &input, sizeof(input));
    Sleep(200);
    SendMessageA(client.CaptionStrip(), WM_CANCELMODE, 0, 0);
    SetCursorPos(grip.x + 30, grip.y);
    input.mi.dwFlags = MOUSEEVENTF_MOVE;
    SendInput(1, &input, sizeof(input));
    Sleep(300);
    RECT cancelled;
    GetWindowRect(client.Window(), &cancelled);
    input.mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(1, &input, sizeof(input));
    Sleep(200);
    EXPECT_EQ(cancelled.left, after.left) << "the window does not follow a drag that lost the capture";
    EXPECT_EQ(cancelled.top, after.top);

    // Within ten pixels of the work area's left edge the window snaps onto it.
    const RECT work = WorkArea();
    const POINT onStrip = {ClientScreenRect(client.CaptionStrip()).left + 5, ClientScreenRect(client.CaptionStrip()).top + 7};
    DragWithMouse(onStrip, work.left + 6 - after.left, 0, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);
    GetWindowRect(client.Window(), &after);
    EXPECT_EQ(after.left, work.left);
}

TEST(MainWindow, CaptionStripAndButtonsShowOnTheScreen)
{
    // The strip's label paints the caption colour from the settings: red here.
    const TClientUnderTest client({SizeSettings(640, 300, "TitleBkgndColor=$0000FF\r\n")});
    ASSERT_NE(client.Window(), nullptr);
    SetForegroundWindow(client.Window());
    SetCursorPos(0, 0);
    Sleep(500);
    const RECT area = ClientScreenRect(client.Window());
    const TScreenPixels screen(area);
    EXPECT_EQ(screen.Pixel(109, 4), RGB(255, 0, 0));
    EXPECT_EQ(screen.Pixel(108 + 200, 16), RGB(255, 0, 0));
    // Left of the strip lies the page, not the strip.
    EXPECT_NE(screen.Pixel(100, 8), RGB(255, 0, 0));
    // The buttons' own images on their dark ground, where the design puts them for this width.
    for (const int left : {640 - 116, 640 - 90, 640 - 64})
        EXPECT_EQ(screen.Pixel(left + 1, 2), Slate) << left;
    // The label's bold grey text.
    bool text = false;
    for (int x = 150; x < 450 && !text; ++x)
        for (int y = 4; y < 17 && !text; ++y)
            text = screen.Pixel(x, y) != RGB(255, 0, 0);
    EXPECT_TRUE(text);
}

TEST(MainWindow, WithoutTheSkinFileTheErrorIsReportedAndTheWindowStillWorks)
{
    TClientOptions options;
    options.WithSkin = false;
    options.ExpectErrorReport = true;
    const TClientUnderTest client(options);
    EXPECT_EQ(client.ErrorReport(), "Skin file is not found!");
    ASSERT_NE(client.Window(), nullptr);
    SetForegroundWindow(client.Window());
    SetCursorPos(0, 0);
    Sleep(500);
    const RECT area = ClientScreenRect(client.Window());
    const TScreenPixels screen(area);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(screen.Pixel(ClientScreenRect(client.Button(i)).left - area.left + 1, 2), Slate) << i;
    client.Click(client.Button(0));
    EXPECT_TRUE(client.WaitVisible(false));
    client.DoubleClickTrayIcon();
    EXPECT_TRUE(client.WaitVisible(true));
}

TEST(MainWindow, AboutBoxShowsNameVersionAndSiteAndIsCreatedOnce)
{
    const TClientUnderTest client({});
    ASSERT_NE(client.Window(), nullptr);
    TUltraVersion version(nullptr);
    version.SetFileName(client.Folder() + "Vokaro.exe");
    const std::string versionTitle = version.VersionTitle();
    ASSERT_FALSE(versionTitle.empty());

    HWND first = nullptr;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // About is the second visible entry of the menu.
        client.Choose(client.OpenOptionMenu(), 2);
        HWND about = nullptr;
        ASSERT_TRUE(WaitUntil([&] { return (about = client.ProcessWindow("TfmAbout")) != nullptr; }, ClientTimeout));
        const std::vector<std::string> texts = StaticTexts(about);
        EXPECT_NE(std::find(texts.begin(), texts.end(), AppName), texts.end());
        EXPECT_NE(std::find(texts.begin(), texts.end(), versionTitle), texts.end());
        EXPECT_NE(std::find(texts.begin(), texts.end(), std::string(ServiceSiteUrl)), texts.end());
        // Centred on the main window.
        RECT box;
        GetWindowRect(about, &box);
        RECT main;
        GetWindowRect(client.Window(), &main);
        EXPECT_LE(std::abs((box.left + box.right) - (main.left + main.right)), 2);
        EXPECT_LE(std::abs((box.top + box.bottom) - (main.top + main.bottom)), 2);
        if (round == 0)
            first = about;
        EXPECT_EQ(about, first) << "the box is created once";
        if (round == 0) {
            // About again from the tray while the box is open: the same box comes forward.
            client.Choose(client.OpenTrayMenu(), 2);
            EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == about; }, 5000));
            EXPECT_EQ(client.ProcessWindow("TfmAbout"), about);
            EXPECT_TRUE(IsWindowVisible(about));
        }
        PostMessageA(about, WM_COMMAND, IDOK, 0);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(about); }, ClientTimeout));
    }
}

// A home page that failed to load is requested again when the window shows again. Under Wine
// the control reports every top-level load as failed (it has no engine to load the page with),
// so that a page which loaded is not requested again is a Windows behaviour this cannot show.
TEST(MainWindow, AFailedHomePageIsLoadedAgainOnTheNextShow)
{
    ResetFixtureRequests();
    const std::string query = "/r?text=player&status=500";
    const TClientUnderTest client({SizeSettings(400, 560, "HomeUrl=" + FixtureUrl(query) + "\r\n")});
    ASSERT_NE(client.Window(), nullptr);
    const auto requests = [&] {
        const std::string log = FixtureRequests();
        size_t count = 0;
        for (size_t at = log.find("GET " + query); at != std::string::npos; at = log.find("GET " + query, at + 1))
            ++count;
        return count;
    };
    ASSERT_TRUE(WaitUntil([&] { return requests() == 1; }, ClientTimeout));
    Sleep(1000);
    EXPECT_EQ(requests(), 1u) << "nothing is retried while the window stays as it is";
    PostMessageA(client.Window(), WM_CLOSE, 0, 0);
    ASSERT_TRUE(client.WaitVisible(false));
    client.DoubleClickTrayIcon();
    ASSERT_TRUE(client.WaitVisible(true));
    EXPECT_TRUE(WaitUntil([&] { return requests() == 2; }, ClientTimeout));
}
} // namespace
