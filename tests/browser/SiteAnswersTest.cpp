// The answers the wrapper's site gives the control, read through the interfaces the control
// calls: host flags and context menus per the wrapper's options, script errors, and the events
// a page raises to open windows, close the client or navigate. Under Wine the control raises no
// new-window or closing events without an HTML engine, so those are raised here through the
// site's event interface, with the arguments in the order the control passes them.

#include <gtest/gtest.h>

#include <exdispid.h>
#include <mshtmhst.h>

#include "BrowserSite.h"
#include "BrowserTestSupport.h"

namespace {
// Each option maps by name to one host flag. An empty set gives 0, so the autocomplete and theme
// flags in a new wrapper's answer come from its default options rather than being added every
// time.
TEST_F(BrowserTest, HostInfoCarriesTheFlagsOfTheOptionsByName)
{
    const TUserInterfaceOptions mainWindowSet = Browser->UserInterfaceOptions()
        + TUserInterfaceOptions{DontUse3DBorders, DontUseScrollBars, ForceFlatScrollBars, DisableFrameSetBorder};
    const struct {
        const char* Name;
        TUserInterfaceOptions Options;
        DWORD Flags;
    } cases[] = {
        {"a new wrapper", Browser->UserInterfaceOptions(),
         DOCHOSTUIFLAG_ENABLE_FORMS_AUTOCOMPLETE | DOCHOSTUIFLAG_THEME},
        // Pictures stay on: the frame-set option is the outer-border flag, never "no pictures".
        {"the main window's set", mainWindowSet,
         DOCHOSTUIFLAG_NO3DBORDER | DOCHOSTUIFLAG_SCROLL_NO | DOCHOSTUIFLAG_FLAT_SCROLLBAR
             | DOCHOSTUIFLAG_NO3DOUTERBORDER | DOCHOSTUIFLAG_ENABLE_FORMS_AUTOCOMPLETE | DOCHOSTUIFLAG_THEME},
        {"none", {}, 0},
        {"frame-set border alone", {DisableFrameSetBorder}, DOCHOSTUIFLAG_NO3DOUTERBORDER},
    };
    // HostFlags is the mapping behind GetHostInfo, and the literal pins the combined value for the
    // main window's set.
    EXPECT_EQ(HostFlags(mainWindowSet), 0x24408Cu);
    const auto handler = Site<IDocHostUIHandler>();
    ASSERT_TRUE(handler);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Browser->SetUserInterfaceOptions(c.Options);
        DOCHOSTUIINFO info{};
        info.cbSize = sizeof(info);
        // Preset to a value other than the default, so the check shows that GetHostInfo writes the
        // double-click field on every call.
        info.dwDoubleClick = 0xFFFF;
        ASSERT_EQ(handler->GetHostInfo(&info), S_OK);
        EXPECT_EQ(info.dwFlags, c.Flags);
        EXPECT_EQ(info.dwDoubleClick, static_cast<DWORD>(DOCHOSTUIDBLCLK_DEFAULT));
    }
    // A size smaller than the structure is refused with E_INVALIDARG, and a null pointer with
    // E_POINTER.
    DOCHOSTUIINFO tooSmall{};
    tooSmall.cbSize = sizeof(DWORD);
    EXPECT_EQ(handler->GetHostInfo(&tooSmall), E_INVALIDARG);
    EXPECT_EQ(handler->GetHostInfo(nullptr), E_POINTER);
}

TEST_F(BrowserTest, ContextMenusShowOnlyForKindsNotDisabled)
{
    // S_OK: the host has dealt with the menu and the page shows none; S_FALSE: the page's menu.
    constexpr DWORD UnknownToThisProgram = 42;
    // Kinds this program does not know count as unknown: rcmUnknown and rcmAll hide them, and
    // every other set shows them. Disabling images hides only CONTEXT_MENU_IMAGE and leaves
    // CONTEXT_MENU_IMGDYNSRC shown.
    const struct {
        const char* Name;
        TContextMenuKinds Disabled;
        std::vector<DWORD> Hidden;
        std::vector<DWORD> Shown;
    } cases[] = {
        {"nothing disabled", {}, {}, {CONTEXT_MENU_DEFAULT, CONTEXT_MENU_IMAGE, CONTEXT_MENU_ANCHOR, UnknownToThisProgram}},
        {"all",
         {rcmAll},
         {CONTEXT_MENU_DEFAULT, CONTEXT_MENU_IMAGE, CONTEXT_MENU_CONTROL, CONTEXT_MENU_TABLE, CONTEXT_MENU_TEXTSELECT,
          CONTEXT_MENU_ANCHOR, CONTEXT_MENU_UNKNOWN, CONTEXT_MENU_IMGDYNSRC, CONTEXT_MENU_DEBUG, CONTEXT_MENU_VSCROLL,
          CONTEXT_MENU_HSCROLL, CONTEXT_MENU_MEDIA, UnknownToThisProgram},
         {}},
        {"images and links",
         {rcmImage, rcmAnchor},
         {CONTEXT_MENU_IMAGE, CONTEXT_MENU_ANCHOR},
         {CONTEXT_MENU_DEFAULT, CONTEXT_MENU_TEXTSELECT, CONTEXT_MENU_IMGDYNSRC, UnknownToThisProgram}},
        {"unknown kinds", {rcmUnknown}, {CONTEXT_MENU_UNKNOWN, UnknownToThisProgram}, {CONTEXT_MENU_DEFAULT}},
        {"scroll bars", {rcmVertScroll, rcmHorzScroll}, {CONTEXT_MENU_VSCROLL, CONTEXT_MENU_HSCROLL},
         {CONTEXT_MENU_MEDIA}},
    };
    const auto handler = Site<IDocHostUIHandler>();
    ASSERT_TRUE(handler);
    // The point and the null command target and object are passed only because ShowContextMenu
    // takes them. The cases vary only the kind.
    POINT point{10, 10};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Browser->SetDisabledPopupMenus(c.Disabled);
        for (const DWORD id : c.Hidden)
            EXPECT_EQ(handler->ShowContextMenu(id, &point, nullptr, nullptr), S_OK) << id;
        for (const DWORD id : c.Shown)
            EXPECT_EQ(handler->ShowContextMenu(id, &point, nullptr, nullptr), S_FALSE) << id;
    }
}

TEST_F(BrowserTest, ScriptErrorsAreAnsweredSilently)
{
    const auto commands = Site<IOleCommandTarget>();
    ASSERT_TRUE(commands);
    VARIANT in;
    VariantInit(&in);
    VARIANT out;
    VariantInit(&out);
    // Asked whether to go on after a script error, the site answers S_OK with a VT_BOOL true in
    // the out variant, which shows no dialog.
    ASSERT_EQ(commands->Exec(&DocHostCommandGroup, OLECMDID_SHOWSCRIPTERROR, 0, &in, &out), S_OK);
    EXPECT_EQ(out.vt, VT_BOOL);
    EXPECT_EQ(out.boolVal, VARIANT_TRUE); // the page's scripts go on running
    // Other commands of the same group are not supported.
    EXPECT_EQ(commands->Exec(&DocHostCommandGroup, OLECMDID_PRINT, 0, &in, &out),
              static_cast<HRESULT>(OLECMDERR_E_NOTSUPPORTED));
    // A null group is not taken as the document host's group and is answered as unknown.
    EXPECT_EQ(commands->Exec(nullptr, OLECMDID_SHOWSCRIPTERROR, 0, &in, &out),
              static_cast<HRESULT>(OLECMDERR_E_UNKNOWNGROUP));
}

// Raises one event at the site the way the control does: arguments last first.
HRESULT Raise(IDispatch& site, DISPID id, std::vector<VARIANT>& lastFirst)
{
    // DISPPARAMS holds its arguments last first and has no named ones. No result, exception
    // information or argument-error slot is asked for.
    DISPPARAMS params{lastFirst.data(), nullptr, static_cast<UINT>(lastFirst.size()), 0};
    return site.Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
}

VARIANT ByRefBool(VARIANT_BOOL* value)
{
    // Each of these helpers fills only vt and the value, without VariantInit, and copies nothing.
    // The BSTR stays owned by its TBstr and any pointed-to value by the caller, so nothing here
    // needs VariantClear.
    VARIANT v;
    v.vt = VT_BYREF | VT_BOOL;
    v.pboolVal = value;
    return v;
}

VARIANT Dispatch(IDispatch* value)
{
    VARIANT v;
    v.vt = VT_DISPATCH;
    v.pdispVal = value;
    return v;
}

VARIANT Text(BSTR value)
{
    VARIANT v;
    v.vt = VT_BSTR;
    v.bstrVal = value;
    return v;
}

VARIANT Integer(long value)
{
    VARIANT v;
    v.vt = VT_I4;
    v.lVal = value;
    return v;
}

TEST_F(BrowserTest, NewWindowsOpenInTheUsersBrowserAndClosingIsRefused)
{
    std::vector<std::string> opened;
    Browser->OnExternalOpen = [&](TComponent* sender, const std::string& url) {
        EXPECT_EQ(sender, Browser);
        opened.push_back(url);
    };
    const auto site = Site<IDispatch>();
    ASSERT_TRUE(site);

    const TBstr url(L"http://www.vokaro.example/\x64AD\x653E?a=1&b=2");
    const TBstr context(L"http://www.vokaro.example/player");
    IDispatch* newWindow = nullptr;
    VARIANT newWindowSlot;
    newWindowSlot.vt = VT_BYREF | VT_DISPATCH;
    newWindowSlot.ppdispVal = &newWindow;
    VARIANT_BOOL cancel = VARIANT_FALSE;
    // NewWindow3 takes the new-window slot, Cancel, flags, the context address and the address, so
    // reversed the address comes first. The site must set Cancel, leave the slot null and hand the
    // address to OnExternalOpen in its ASCII form, with the query kept intact.
    std::vector<VARIANT> newWindowArgs{Text(url.Get()), Text(context.Get()), Integer(0),
                                       ByRefBool(&cancel), newWindowSlot};
    EXPECT_EQ(Raise(*site.Get(), DISPID_NEWWINDOW3, newWindowArgs), S_OK);
    EXPECT_EQ(cancel, VARIANT_TRUE);
    EXPECT_EQ(newWindow, nullptr);
    EXPECT_EQ(opened, std::vector<std::string>{"http://www.vokaro.example/%E6%92%AD%E6%94%BE?a=1&b=2"});

    VARIANT_BOOL closeCancelled = VARIANT_FALSE;
    VARIANT childWindow;
    childWindow.vt = VT_BOOL;
    childWindow.boolVal = VARIANT_FALSE;
    // WindowClosing takes the child-window flag and then Cancel, so reversed Cancel comes first.
    // The site cancels the closing.
    std::vector<VARIANT> closingArgs{ByRefBool(&closeCancelled), childWindow};
    EXPECT_EQ(Raise(*site.Get(), DISPID_WINDOWCLOSING, closingArgs), S_OK);
    EXPECT_EQ(closeCancelled, VARIANT_TRUE);
}

TEST_F(BrowserTest, OnlyTheWindowsOwnNavigationsAreHeldToTheWebRule)
{
    const auto site = Site<IDispatch>();
    ASSERT_TRUE(site);
    // Any IDispatch other than the control's own interface stands for a frame of the page here.
    TEventRecorder frame(nullptr);
    const TBstr fileUrl(L"file:///C:/windows/win.ini");
    const struct {
        const char* Name;
        IDispatch* Where;
        bool Cancelled;
    } cases[] = {
        {"the window", Browser->ControlInterface(), true},
        {"a frame of the page", &frame, false},
        {"nowhere said", nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        VARIANT_BOOL cancel = VARIANT_FALSE;
        VARIANT empty;
        VariantInit(&empty);
        VARIANT urlSlot = Text(fileUrl.Get());
        VARIANT urlRef;
        urlRef.vt = VT_BYREF | VT_VARIANT;
        urlRef.pvarVal = &urlSlot;
        // BeforeNavigate2 reversed runs Cancel, headers, post data, target frame, flags, the
        // address and then the dispatch that navigates, with the address passed by reference as a
        // variant. A file address is cancelled when the dispatch is the control's own or null, and
        // let through for a frame.
        std::vector<VARIANT> args{ByRefBool(&cancel), empty, empty, empty, empty, urlRef, Dispatch(c.Where)};
        EXPECT_EQ(Raise(*site.Get(), DISPID_BEFORENAVIGATE2, args), S_OK);
        EXPECT_EQ(cancel != VARIANT_FALSE, c.Cancelled);
    }
}
} // namespace
