// The tray icon as the shell sees it: a stand-in tray window of the shell's class receives the
// program's notify-icon calls (the shell's own window messages), and the test sends the
// icon's window what the shell sends on mouse actions and on a restart.

#include <gtest/gtest.h>

#include <windows.h>

#include <shellapi.h>

#include <string>
#include <vector>

#include "Form.h"
#include "SkinPopupMenu.h"
#include "SkinTrayIcon.h"
#include "UiTestSupport.h"

namespace {
// One notify-icon call as it reached the tray.
struct TTrayCall {
    // The dwData of the WM_COPYDATA, compared against the NIM_ values by Count and Last.
    DWORD Command;
    // The copied block's raw bytes, kept as they came so Carries can search them for UTF-16 text.
    std::string Data;

    // Whether the call carries text (converted to UTF-16 by the shell's functions) followed
    // by its terminating NUL.
    bool Carries(const std::string& text) const
    {
        // Sized to one UTF-16 unit per source byte plus one.
        std::wstring wide(text.size() + 1, L'\0');
        // Trims to the units actually written; the source length excludes the NUL, so the zero the
        // constructor placed there is dropped.
        wide.resize(static_cast<size_t>(MultiByteToWideChar(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()),
                                                           &wide[0], static_cast<int>(wide.size()))));
        // The terminator makes a match also require the text to end there: Carries("Play") fails
        // against data holding "Player", because 'e' follows "Play" and not two zero bytes.
        wide.push_back(L'\0');
        // Views the UTF-16 units as bytes (two per wchar_t on Windows) so they can be found in the
        // byte copy.
        const std::string bytes(reinterpret_cast<const char*>(wide.data()), wide.size() * sizeof(wchar_t));
        return Data.find(bytes) != std::string::npos;
    }
};

// A window of the shell's tray class that records what it is sent and can refuse adds.
class TStandInTray {
public:
    TStandInTray()
    {
        WNDCLASSEXA windowClass = {};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = Proc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "Shell_TrayWnd";
        // The class is never unregistered, so in a later fixture this call fails because the class
        // exists, and creation below reuses it with the same Proc.
        RegisterClassExA(&windowClass);
        FWindow = CreateWindowExA(WS_EX_TOOLWINDOW, "Shell_TrayWnd", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
        // Messages sent during CreateWindowExA arrive before this pointer is stored, so Proc finds
        // null and passes them to DefWindowProcA.
        SetWindowLongPtrA(FWindow, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~TStandInTray() { DestroyWindow(FWindow); }
    TStandInTray(const TStandInTray&) = delete;
    TStandInTray& operator=(const TStandInTray&) = delete;

    // Every WM_COPYDATA received, in arrival order; Last searches it from the end.
    std::vector<TTrayCall> Calls;
    // How many upcoming NIM_ADD calls to answer with FALSE; each refusal uses up one.
    int AddsToRefuse = 0;

    int Count(DWORD command) const
    {
        int count = 0;
        for (const TTrayCall& call : Calls)
            count += call.Command == command ? 1 : 0;
        return count;
    }
    // The newest call of the command, or null when there is none; the pointer points into Calls
    // and is valid only until a later push_back reallocates it.
    const TTrayCall* Last(DWORD command) const
    {
        for (auto it = Calls.rbegin(); it != Calls.rend(); ++it)
            if (it->Command == command)
                return &*it;
        return nullptr;
    }

private:
    // Records the call before deciding the answer, so a refused add still appears in Calls; the
    // return value is what the sender of WM_COPYDATA gets back.
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* tray = reinterpret_cast<TStandInTray*>(GetWindowLongPtrA(window, GWLP_USERDATA));
        if (message != WM_COPYDATA || tray == nullptr)
            return DefWindowProcA(window, message, wParam, lParam);
        const auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        // Copies cbData bytes at once, because lpData is valid only while the message is being
        // handled.
        tray->Calls.push_back(TTrayCall{static_cast<DWORD>(copy->dwData),
                                        std::string(static_cast<const char*>(copy->lpData), copy->cbData)});
        // Only adds are refused: with AddsToRefuse at 1, the first NIM_ADD gets FALSE and the
        // second TRUE.
        if (copy->dwData == NIM_ADD && tray->AddsToRefuse > 0) {
            --tray->AddsToRefuse;
            return FALSE;
        }
        return TRUE;
    }

    HWND FWindow = nullptr;
};

// Shell is a member, so it is built before SetUp and destroyed after TearDown has deleted
// Application; the tray window therefore exists before any icon does.
class TrayIcon : public ApplicationTest {
protected:
    TrayIcon() : ApplicationTest("TrayIcon") {}

    // The application comes first because the form is created with it; the hint is set while the
    // icon is still hidden.
    void SetUp() override
    {
        ApplicationTest::SetUp();
        Form = new TForm(Application);
        Form->CreateHandle();
        Form->Show();
        Tray = new TSkinTrayIcon(Form);
        Tray->SetHint("Player");
    }

    // Posts what the shell sends on a mouse action in the version 4 layout: anchor 200,150 in
    // wParam, the event in the low word of lParam and 1 in the high word, where that layout puts
    // the icon id. Posted rather than sent, so it is handled only inside the test's pump.
    void Notify(UINT event)
    {
        PostMessageA(Tray->Handle(), TSkinTrayIcon::CallbackMessage, MAKEWPARAM(200, 150), MAKELPARAM(event, 1));
    }

    TStandInTray Shell;
    TForm* Form = nullptr;
    TSkinTrayIcon* Tray = nullptr;
};
} // namespace

TEST_F(TrayIcon, AddedHintChangedBalloonShownRemoved)
{
    // The hint set in SetUp caused no call, because the icon was not yet visible.
    EXPECT_TRUE(Shell.Calls.empty());
    Tray->SetIconVisible(true);
    ASSERT_TRUE(Tray->Added());
    ASSERT_EQ(Shell.Count(NIM_ADD), 1);
    EXPECT_TRUE(Shell.Last(NIM_ADD)->Carries("Player"));
    EXPECT_EQ(Shell.Count(NIM_SETVERSION), 1);

    // A GBK hint longer than the shell takes is cut before a whole character.
    std::string hint = "x";
    // 1 + 100 * 2 = 201 bytes of text, every character after the "x" two bytes long.
    for (int i = 0; i < 100; ++i)
        hint += "\xC4\xE3";
    Tray->SetHint(hint);
    // 127 = 1 + 63 * 2; a cut at 128 bytes would leave a lone lead byte at the end.
    EXPECT_EQ(Tray->Hint().size(), 127u);
    ASSERT_EQ(Shell.Count(NIM_MODIFY), 1);
    // Carries also checks for the NUL after these 127 bytes, so data holding a longer hint would
    // not match.
    EXPECT_TRUE(Shell.Last(NIM_MODIFY)->Carries(hint.substr(0, 127)));

    std::string text;
    // 400 bytes, which is 200 two-byte characters.
    for (int i = 0; i < 200; ++i)
        text += "\xBA\xC3";
    EXPECT_TRUE(Tray->ShowBalloonHint("Title \xC4\xE3\xBA\xC3", text, bfInfo));
    ASSERT_EQ(Shell.Count(NIM_MODIFY), 2);
    const TTrayCall* balloon = Shell.Last(NIM_MODIFY);
    EXPECT_TRUE(balloon->Carries("Title \xC4\xE3\xBA\xC3"));
    // With the NUL check, this holds only if the balloon text is exactly the first 254 bytes, 127
    // whole characters.
    EXPECT_TRUE(balloon->Carries(text.substr(0, 254)));
    EXPECT_FALSE(balloon->Carries(text.substr(0, 256)));

    Tray->SetIconVisible(false);
    EXPECT_EQ(Shell.Count(NIM_DELETE), 1);
    // With the icon removed there is nothing to show a balloon on, so the call returns false.
    EXPECT_FALSE(Tray->ShowBalloonHint("t", "x", bfInfo));
    Tray->SetIconVisible(true);
    delete Tray;
    // Deleting a visible icon removes it from the shell, which gives the second delete.
    EXPECT_EQ(Shell.Count(NIM_DELETE), 2);
}

TEST_F(TrayIcon, AddedAgainWhenTheShellRestartsAndRetriedWhenRefused)
{
    // The first add is refused, so SetIconVisible returns with the icon not added.
    Shell.AddsToRefuse = 1;
    Tray->SetIconVisible(true);
    EXPECT_FALSE(Tray->Added());
    // The retry comes from the message loop, so the test pumps for up to 5 s until the icon is
    // added.
    ASSERT_TRUE(PumpUntil([this] { return Tray->Added(); }, 5000));
    // The refused add plus the successful retry.
    EXPECT_EQ(Shell.Count(NIM_ADD), 2);

    Tray->SetHint("Now playing");
    // TaskbarCreated is the registered message the shell broadcasts after it restarts; sent rather
    // than posted, so the re-add has happened when this returns.
    SendMessageA(Tray->Handle(), RegisterWindowMessageA("TaskbarCreated"), 0, 0);
    ASSERT_EQ(Shell.Count(NIM_ADD), 3);
    // The re-add carries the hint set afterwards, not the one from the first add.
    EXPECT_TRUE(Shell.Last(NIM_ADD)->Carries("Now playing"));

    // A hidden icon stays out of a restarted shell.
    Tray->SetIconVisible(false);
    SendMessageA(Tray->Handle(), RegisterWindowMessageA("TaskbarCreated"), 0, 0);
    EXPECT_EQ(Shell.Count(NIM_ADD), 3);
}

TEST_F(TrayIcon, DoubleClickRaisesTheEventUnlessDisabled)
{
    Tray->SetIconVisible(true);
    int clicks = 0;
    // Counts by reference; it is reset to null at the end so the handler does not outlive the
    // local.
    Tray->OnDblClick = [&clicks](TComponent*) { ++clicks; };
    Notify(WM_LBUTTONDBLCLK);
    PumpFor(100);
    EXPECT_EQ(clicks, 1);
    // Disabled, the same double-click leaves the count at 1.
    Tray->SetEnabled(false);
    Notify(WM_LBUTTONDBLCLK);
    PumpFor(100);
    EXPECT_EQ(clicks, 1);
    Tray->OnDblClick = nullptr;
}

TEST_F(TrayIcon, RightClickOpensTheMenuInTheForeground)
{
    auto* menu = new TSkinPopupMenu(Form);
    // An invisible first item: the shown menu should hold only the other two.
    auto* hidden = new TSkinMenuItem(Form, menu);
    hidden->SetCaption("Hidden");
    hidden->SetVisible(false);
    auto* first = new TSkinMenuItem(Form, menu);
    first->SetCaption("First");
    int chosen = 0;
    first->OnClick = [&chosen](TComponent*) { ++chosen; };
    // The third item, reached as Items(2) because the index includes the hidden item.
    new TSkinMenuItem(Form, menu);
    menu->Items(2)->SetCaption("Second");
    Tray->SetPopupMenu(menu);
    Tray->SetIconVisible(true);

    HWND menuWindow = nullptr;
    int shownItems = -1;
    std::string foregroundClass;
    // The first step does nothing and leaves the menu one 20 ms tick to open; the next steps run
    // from inside the menu's own loop.
    TScript script({[&] {},
                    [&] {
                        // "#32768" is the system class of a shown popup menu window.
                        menuWindow = FindWindowA("#32768", nullptr);
                        if (menuWindow == nullptr)
                            return;
                        shownItems = GetMenuItemCount(menu->Handle());
                        // A tray menu needs a window of the program in the foreground, or it does
                        // not close when the user clicks elsewhere.
                        foregroundClass = WindowClassOf(GetForegroundWindow());
                        // Down, then Enter, picks the first visible item, "First", whose OnClick
                        // raises chosen.
                        PostMessageA(menuWindow, WM_KEYDOWN, VK_DOWN, 0);
                        PostMessageA(menuWindow, WM_KEYDOWN, VK_RETURN, 0);
                    },
                    // A menu the keys did not close must not keep the test waiting.
                    [&] {
                        if (menu->Handle() != nullptr)
                            EndMenu();
                    }});
    Notify(WM_CONTEXTMENU);
    // Stops once the item has been chosen, or once every step has run, the menu handle is gone and
    // the menu window was seen.
    ASSERT_TRUE(PumpUntil([&] { return chosen > 0 || (script.Done() && menu->Handle() == nullptr && menuWindow != nullptr); }, 5000));
    ASSERT_NE(menuWindow, nullptr);
    // 2, because the hidden item is left out of the native menu.
    EXPECT_EQ(shownItems, 2);
    EXPECT_EQ(foregroundClass, "VokaroSkinMenuHost");
    EXPECT_EQ(chosen, 1);
}

TEST_F(TrayIcon, HideAndShowTheMainWindow)
{
    Tray->HideMainWindow();
    EXPECT_FALSE(IsWindowVisible(Form->Handle()));
    Tray->ShowMainWindow();
    EXPECT_TRUE(IsWindowVisible(Form->Handle()));
    // Minimised before hiding: showing must also bring the window back from the minimised state,
    // not just make it visible.
    ShowWindow(Form->Handle(), SW_MINIMIZE);
    Tray->HideMainWindow();
    Tray->ShowMainWindow();
    EXPECT_TRUE(IsWindowVisible(Form->Handle()));
    EXPECT_FALSE(IsIconic(Form->Handle()));
}
