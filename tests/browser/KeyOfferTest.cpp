// The message loop's key offer: key messages for the page go to the active object that the
// control registers with the site's frame, here a stand-in that records what it is offered.
// The control's own browser commands are swallowed before the control sees them.

#include <gtest/gtest.h>

#include "BrowserTestSupport.h"

namespace {
// Records the keys it is offered; takes Tab as its own, like the control's focus movement.
class TRecordingActiveObject final : public IOleInPlaceActiveObject {
public:
    // Every message passed to TranslateAccelerator, in order. Each case clears it first, so its
    // size tells whether the loop offered that one key.
    std::vector<MSG> Offered;
    // References held by others. It starts at 0 and nothing deletes the object, which lives on the
    // test's stack, so the tests can check that the site gives back exactly what it took.
    LONG References = 0;

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (iid == IID_IUnknown || iid == IID_IOleWindow || iid == IID_IOleInPlaceActiveObject) {
            *object = static_cast<IOleInPlaceActiveObject*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(++References); }
    STDMETHODIMP_(ULONG) Release() override { return static_cast<ULONG>(--References); }
    STDMETHODIMP GetWindow(HWND*) override { return E_NOTIMPL; }
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP TranslateAccelerator(LPMSG message) override
    {
        Offered.push_back(*message);
        // Only a Tab key-down is claimed (S_OK) and all else is declined (S_FALSE), so the cases
        // can tell whether TranslateBrowserMessage passes on the object's answer.
        return message->message == WM_KEYDOWN && message->wParam == VK_TAB ? S_OK : S_FALSE;
    }
    STDMETHODIMP OnFrameWindowActivate(BOOL) override { return S_OK; }
    STDMETHODIMP OnDocWindowActivate(BOOL) override { return S_OK; }
    STDMETHODIMP ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) override { return S_OK; }
    STDMETHODIMP EnableModeless(BOOL) override { return S_OK; }
};

// Follows the first child at each level until a window has none, and takes that deepest window as
// the page's.
HWND Innermost(HWND window)
{
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_CHILD))
        window = child;
    return window;
}

// Sets the thread's modifier keys as GetKeyState reports them.
void HoldModifiers(bool control, bool alt)
{
    // Every other key reads as up. 0x80 is the high bit GetKeyState reports as held, and both the
    // generic and the left-hand codes are set so either kind of check sees it.
    BYTE keys[256] = {};
    keys[VK_CONTROL] = keys[VK_LCONTROL] = control ? 0x80 : 0;
    keys[VK_MENU] = keys[VK_LMENU] = alt ? 0x80 : 0;
    SetKeyboardState(keys);
}

TEST_F(BrowserTest, KeysForThePageAreOfferedToTheControlFirst)
{
    TRecordingActiveObject standIn;
    const auto frame = Site<IOleInPlaceFrame>();
    ASSERT_TRUE(frame);
    ASSERT_EQ(frame->SetActiveObject(&standIn, L"page"), S_OK);

    const HWND page = Innermost(Browser->Handle());
    // Offered without being dealt with means the page sees the key. Ctrl+N, Ctrl+O, Ctrl+P and
    // Backspace going down are dealt with and never offered, so they are swallowed. Ctrl+Alt+P and
    // Backspace going up still pass. Ctrl+V aimed at the wrapper's outer window is offered too,
    // while the form's own window and non-key messages are left alone.
    const struct {
        const char* Name;
        HWND Window;
        UINT Message;
        WPARAM Key;
        bool Control;
        bool Alt;
        bool Offered;
        bool DealtWith;
    } cases[] = {
        {"Tab moves within the page", page, WM_KEYDOWN, VK_TAB, false, false, true, true},
        {"Delete", page, WM_KEYDOWN, VK_DELETE, false, false, true, false},
        {"Ctrl+C", page, WM_KEYDOWN, 'C', true, false, true, false},
        {"Ctrl+V", Browser->Handle(), WM_KEYDOWN, 'V', true, false, true, false},
        {"a typed character", page, WM_CHAR, 'a', false, false, true, false},
        {"N without Ctrl", page, WM_KEYDOWN, 'N', false, false, true, false},
        {"Ctrl+N opens no browser window", page, WM_KEYDOWN, 'N', true, false, false, true},
        {"Ctrl+O opens no file dialog", page, WM_KEYDOWN, 'O', true, false, false, true},
        {"Ctrl+P prints nothing", page, WM_KEYDOWN, 'P', true, false, false, true},
        {"Ctrl+Alt+P types a character", page, WM_KEYDOWN, 'P', true, true, true, false},
        {"Backspace outside a text field is no history back", page, WM_KEYDOWN, VK_BACK, false, false, false, true},
        {"Backspace released", page, WM_KEYUP, VK_BACK, false, false, true, false},
        {"not a key", page, WM_MOUSEMOVE, 0, false, false, false, false},
        {"a key for another window", Form->Handle(), WM_KEYDOWN, VK_TAB, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The modifiers are set per case and reset after the loop, so no later test inherits a
        // held Ctrl or Alt.
        HoldModifiers(c.Control, c.Alt);
        standIn.Offered.clear();
        MSG message{c.Window, c.Message, c.Key, 0, 0, {}};
        EXPECT_EQ(TranslateBrowserMessage(message), c.DealtWith);
        // An ASSERT, so Offered[0] is never read from an empty record.
        ASSERT_EQ(standIn.Offered.size(), c.Offered ? 1u : 0u);
        if (c.Offered) {
            EXPECT_EQ(standIn.Offered[0].message, c.Message);
            EXPECT_EQ(standIn.Offered[0].wParam, c.Key);
        }
    }
    HoldModifiers(false, false);

    // Once the object steps down, the keys go to the control itself and the object is let go.
    ASSERT_EQ(frame->SetActiveObject(nullptr, nullptr), S_OK);
    // Stepping down must give back every reference the site took when the object was set.
    EXPECT_EQ(standIn.References, 0);
    standIn.Offered.clear();
    MSG tab{page, WM_KEYDOWN, VK_TAB, 0, 0, {}};
    TranslateBrowserMessage(tab);
    EXPECT_TRUE(standIn.Offered.empty());
}

TEST_F(BrowserTest, TheWrapperLetsGoOfTheActiveObjectWhenItGoes)
{
    TRecordingActiveObject standIn;
    const auto frame = Site<IOleInPlaceFrame>();
    ASSERT_TRUE(frame);
    ASSERT_EQ(frame->SetActiveObject(&standIn, L"page"), S_OK);
    // Deleting the wrapper must release the object even though SetActiveObject(nullptr) is never
    // called.
    EXPECT_GT(standIn.References, 0);
    delete Browser;
    // Cleared so that nothing after this point uses the deleted wrapper.
    Browser = nullptr;
    EXPECT_EQ(standIn.References, 0);
}
} // namespace
