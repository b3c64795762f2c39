// A form with one control of every kind the runtime has, skinned by name through the adapter,
// shown under the X server and read back pixel by pixel.

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include "AdapterTestSkin.h"
#include "CheckControls.h"
#include "ComboBox.h"
#include "ExtControls.h"
#include "Form.h"
#include "HookChain.h"
#include "ListView.h"
#include "PageControl.h"
#include "ScratchFolder.h"
#include "SkinAdapter.h"
#include "SkinData.h"
#include "SkinManager.h"
#include "SkinTestImages.h"
#include "SpeedButton.h"
#include "StdControls.h"
#include "UiTestSupport.h"

namespace {
// The form's controls, named as a form's design names them; the adapter lists them in mixed
// case.
struct TTestForm {
    // Builds the form, places every control, then makes the adapter, fills its lists if asked,
    // gives it the skin and only then creates the handle; shown forms are painted at once so pixel
    // reads start from a painted frame.
    TTestForm(TComponent* owner, TSkinData* skin, bool listNames, const std::string& name = "fmTest", int tag = 0,
              bool show = true)
        : Form(new TForm(owner))
    {
        Form->SetName(name);
        Form->SetTag(tag);
        Form->SetBorderStyle(bsNone);
        Form->SetClientSize(640, 300);
        Form->MoveTo(100, 100);
        // Place returns the control with its own type, so each field keeps its typed pointer.
        Ok = Place(new TButton(Form), "btnOk", 10, 10, 80, 25);
        Plain = Place(new TButton(Form), "btnPlain", 100, 10, 80, 25);
        Agree = Place(new TCheckBox(Form), "cbAgree", 10, 50, 120, 20);
        One = Place(new TRadioButton(Form), "rbOne", 10, 80, 120, 20);
        Edit = Place(new TEdit(Form), "edName", 10, 110, 150, 24);
        Group = Place(new TGroupBox(Form), "gbChoice", 200, 50, 180, 120);
        // Parented to the group box, not the form, so its bounds are in the group's coordinates:
        // 200+10 and 50+25 put it at 210,75 in the form.
        InGroup = new TRadioButton(Form);
        InGroup->SetName("rbInGroup");
        InGroup->SetParent(Group);
        InGroup->SetBounds(10, 25, 120, 20);
        Panel = Place(new TPanel(Form), "pnlBack", 10, 150, 150, 60);
        Notes = Place(new TMemo(Form), "mmNotes", 200, 180, 180, 50);
        Notes->SetScrollBars(ssVertical);
        Play = Place(new TSpeedButton(Form), "sbPlay", 190, 10, 40, 25);
        Play->SetText("Play");
        Kind = Place(new TComboBox(Form), "cmbKind", 420, 10, 150, 24);
        Kind->SetStyle(csDropDownList);
        Kind->SetItems({"Rock", "Jazz"});
        Kind->SetItemIndex(0);
        Pages = Place(new TPageControl(Form), "pcPages", 420, 50, 200, 110);
        for (const char* name : {"tsFirst", "tsSecond"}) {
            auto* sheet = new TTabSheet(Form);
            sheet->SetName(name);
            // Skipping two characters drops the prefix, so "tsFirst" gets the caption "First".
            sheet->SetText(name + 2);
            sheet->SetPageControl(Pages);
        }
        Songs = Place(new TListView(Form), "lvSongs", 420, 170, 200, 120);
        Songs->AddColumn("Title", 100);
        Songs->AddColumn("Artist", 60);
        // Forty rows overflow the 120-pixel list, so it gets a vertical bar for the thumb-drag
        // test.
        for (int row = 1; row <= 40; ++row)
            Songs->AddItem({"Song " + std::to_string(row), "Band"});
        Adapter = new TskSkinAdapter(Form);
        Adapter->SetName("saTest");
        // The names differ in case from the controls' names, and btnPlain and mmNotes are left
        // off; with listNames false every list stays empty.
        if (listNames) {
            Adapter->SetNames(skButton, {"BtnOK"});
            Adapter->SetNames(skCheckBox, {"CBAgree"});
            Adapter->SetNames(skRadioButton, {"rbONE"});
            Adapter->SetNames(skEdit, {"EdName"});
            Adapter->SetNames(skGroupBox, {"gbchoice"});
            Adapter->SetNames(skPanel, {"PnlBack"});
            Adapter->SetNames(skSpeedButton, {"SBPlay"});
            Adapter->SetNames(skComboBox, {"cmbKIND"});
            Adapter->SetNames(skTab, {"PCPages"});
            Adapter->SetNames(skListView, {"LvSongs"});
        }
        Adapter->SetSkinData(skin);
        Form->CreateHandle();
        if (show) {
            Form->Show();
            PaintNow(Form->Handle());
        }
    }
    // The controls and the adapter get Form as owner and are not deleted here on their own; the
    // cycle test checks that nothing is left behind.
    ~TTestForm() { delete Form; }
    // Copying is deleted because two copies would both delete the same Form.
    TTestForm(const TTestForm&) = delete;
    TTestForm& operator=(const TTestForm&) = delete;

    template <class T>
    T* Place(T* control, const char* name, int left, int top, int width, int height)
    {
        control->SetName(name);
        control->SetParent(Form);
        control->SetBounds(left, top, width, height);
        return control;
    }

    COLORREF Pixel(int x, int y) const
    {
        PaintNow(Form->Handle());
        return TCapture(Form->Handle()).Pixel(x, y);
    }

    // Order matters: the cycle test compares window procedures index by index against a list built
    // from this call.
    std::vector<TControl*> Controls() const
    {
        return {Ok, Plain, Agree, One, Edit, Group, InGroup, Panel, Notes, Play, Kind, Pages, Pages->Pages(0),
                Pages->Pages(1), Songs};
    }

    TForm* Form;
    TButton* Ok;
    TButton* Plain;
    TCheckBox* Agree;
    TRadioButton* One;
    TEdit* Edit;
    TGroupBox* Group;
    TRadioButton* InGroup;
    TPanel* Panel;
    TMemo* Notes;
    TSpeedButton* Play;
    TComboBox* Kind;
    TPageControl* Pages;
    TListView* Songs;
    TskSkinAdapter* Adapter;
};

// A window's procedure is its class's own: nothing subclasses it.
bool OwnProcedure(const TControl* control)
{
    // A subclassed window's procedure differs from the one its class registered, so equality means
    // nothing has replaced it.
    return static_cast<ULONG_PTR>(GetWindowLongPtrA(control->Handle(), GWLP_WNDPROC))
           == GetClassLongPtrA(control->Handle(), GCLP_WNDPROC);
}

LPARAM At(int x, int y)
{
    // Casting to WORD keeps negative coordinates in their 16-bit halves, for example -30000 as
    // 35536, which the receiver reads back as a signed short.
    return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
}

// A rectangle in a window's client coordinates, in its form's.
RECT InForm(const TTestForm& test, HWND window, RECT rect)
{
    // The RECT is treated as two POINTs; a null window maps from screen coordinates.
    MapWindowPoints(window, test.Form->Handle(), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

RECT ComboButton(const TTestForm& test)
{
    COMBOBOXINFO info = {};
    info.cbSize = sizeof(info);
    // rcButton is in the combo box's client coordinates, so it is mapped into the form's.
    GetComboBoxInfo(test.Kind->Handle(), &info);
    return InForm(test, test.Kind->Handle(), info.rcButton);
}

RECT TabRect(const TTestForm& test, int index)
{
    RECT rect = {};
    // The tab control answers in its own client coordinates.
    SendMessageA(test.Pages->Handle(), TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect));
    return InForm(test, test.Pages->Handle(), rect);
}

RECT HeaderSection(const TTestForm& test, int index)
{
    RECT rect = {};
    // The section rectangle is in the header's coordinates, not the list view's.
    SendMessageA(test.Songs->Header(), HDM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect));
    return InForm(test, test.Songs->Header(), rect);
}

POINT Centre(const RECT& rect)
{
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// A point just inside a rectangle's top left corner, clear of any text.
POINT Corner(const RECT& rect)
{
    return {rect.left + 3, rect.top + 3};
}

class SkinAdapter : public ApplicationTest {
protected:
    SkinAdapter() : ApplicationTest("SkinAdapter") {}

    void SetUp() override
    {
        ApplicationTest::SetUp();
        Skin = new TSkinData(Application);
        Skin->LoadFromFile(AdapterSkin::Write(Folder.Path()));
        SetCursorPos(0, 0);
        PumpFor(100);
    }

    static void PointCursorAt(const TControl* control)
    {
        // The centre in the control's client coordinates, turned into screen coordinates for
        // SetCursorPos.
        POINT centre = {control->Width() / 2, control->Height() / 2};
        ClientToScreen(control->Handle(), &centre);
        SetCursorPos(centre.x, centre.y);
        // Two hover ticks, and the X server's report of the move.
        PumpFor(150);
    }

    TScratchFolder Folder;
    TSkinData* Skin = nullptr;
};
} // namespace

TEST_F(SkinAdapter, ReportsItsVersionAndRefusesAContainerAsOwner)
{
    TForm form(Application);
    TPanel* frame = new TPanel(&form);
    TskSkinAdapter adapter(&form);
    EXPECT_EQ(adapter.Version(), "SkinAdapter Version 1.00");
    EXPECT_EQ(adapter.VScrollSkinDataName(), "vscrollbar");
    EXPECT_EQ(adapter.ButtonSkinDataName(), "resizebutton");
    EXPECT_FALSE(adapter.AutoAddNames());
    // An adapter owned by the panel must throw; the error text names TFrame.
    try {
        TskSkinAdapter misplaced(frame);
        FAIL() << "an adapter on a container was made";
    } catch (const Exception& error) {
        EXPECT_STREQ(error.what(), "TskSkinAdapter can not place on TFrame");
    }
}

TEST_F(SkinAdapter, EveryListedKindIsDrawnFromItsPicture)
{
    TTestForm test(Application, Skin, true);
    // Each point lies inside its control: 12,12 in btnOk at 10,10; 85,180 is the centre of pnlBack
    // at 10,150 sized 150 by 60; 213,84 is in rbInGroup at 210,75.
    struct {
        const char* What;
        int X, Y;
        COLORREF Colour;
    } const cases[] = {
        {"button face", 12, 12, AdapterSkin::ButtonNormal},
        {"check box mark", 13, 59, AdapterSkin::CheckNormal},
        {"radio button mark", 13, 89, AdapterSkin::RadioNormal},
        {"edit edge", 10, 122, AdapterSkin::EditNormal},
        {"group box frame", 205, 160, AdapterSkin::Panel},
        {"unlisted radio button inside the listed group box", 213, 84, AdapterSkin::RadioNormal},
        {"panel", 85, 180, AdapterSkin::Panel},
        {"edit background", 150, 122, AdapterSkin::EditNormal},
        {"speed button face", 192, 12, AdapterSkin::ButtonNormal},
        {"combo box field", 530, 13, AdapterSkin::ListNormal},
        {"combo box button", Centre(ComboButton(test)).x, Centre(ComboButton(test)).y, AdapterSkin::ScrollDown},
        {"selected tab", Corner(TabRect(test, 0)).x, Corner(TabRect(test, 0)).y, AdapterSkin::TabPressed},
        {"other tab", Corner(TabRect(test, 1)).x, Corner(TabRect(test, 1)).y, AdapterSkin::TabNormal},
        {"tab sheet", Centre(InForm(test, test.Pages->Pages(0)->Handle(), {0, 0, 100, 50})).x,
         Centre(InForm(test, test.Pages->Pages(0)->Handle(), {0, 0, 100, 50})).y, AdapterSkin::Panel},
        {"list view header section", HeaderSection(test, 0).right - 5, HeaderSection(test, 0).top + 3,
         AdapterSkin::ButtonNormal},
        {"list view header past its sections", 600, HeaderSection(test, 0).top + 3, AdapterSkin::ButtonNormal},
        {"list view edge", 420, 230, AdapterSkin::ListNormal},
    };
    // One capture serves every case, so all are read from the same frame.
    const TCapture capture(test.Form->Handle());
    capture.Save(Folder.Path() + "adapter.bmp");
    for (const auto& item : cases)
        EXPECT_EQ(capture.Pixel(item.X, item.Y), item.Colour) << item.What;
    // An unlisted control keeps the platform's look.
    EXPECT_NE(capture.Pixel(102, 12), AdapterSkin::ButtonNormal);
    EXPECT_TRUE(OwnProcedure(test.Plain));
    // The listed controls, the radio button in the group box and both pages of the listed tab.
    EXPECT_EQ(test.Adapter->Manager()->LiveCount(), 13);
    EXPECT_TRUE(test.Adapter->Manager()->HoverTracking());

    // The check and the click change state after the first capture, so these reads repaint first.
    test.Agree->SetChecked(true);
    SendMessageA(test.InGroup->Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(test.Pixel(13, 59), AdapterSkin::CheckedNormal);
    EXPECT_EQ(test.Pixel(213, 84), AdapterSkin::RadioChecked);
}

TEST_F(SkinAdapter, HoverPressFocusAndDisablingChangeThePicture)
{
    TTestForm test(Application, Skin, true);
    PointCursorAt(test.Ok);
    EXPECT_EQ(test.Pixel(12, 12), AdapterSkin::ButtonHot);
    // Sent straight to the button, with coordinates in its client area.
    SendMessageA(test.Ok->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
    EXPECT_EQ(test.Pixel(12, 12), AdapterSkin::ButtonPressed);
    SendMessageA(test.Ok->Handle(), WM_LBUTTONUP, 0, At(5, 5));
    EXPECT_EQ(test.Pixel(12, 12), AdapterSkin::ButtonHot);

    PointCursorAt(test.Agree);
    EXPECT_EQ(test.Pixel(13, 59), AdapterSkin::CheckHot);
    EXPECT_EQ(test.Pixel(12, 12), AdapterSkin::ButtonNormal);
    PointCursorAt(test.Edit);
    EXPECT_EQ(test.Pixel(10, 122), AdapterSkin::EditHot);

    SetCursorPos(0, 0);
    PumpFor(150);
    EXPECT_EQ(test.Pixel(10, 122), AdapterSkin::EditNormal);
    // A focused edit shows its hot edge; a focused button its focus cue inside the face.
    test.Edit->SetFocus();
    EXPECT_EQ(test.Pixel(10, 122), AdapterSkin::EditHot);
    test.Ok->SetFocus();
    EXPECT_EQ(test.Pixel(10, 122), AdapterSkin::EditNormal);
    const TCapture focused(test.Form->Handle());
    int cue = 0;
    // Counts pixels along row 13 of the face, x from 13 to 86, that differ from the face colour;
    // more than 20 means a focus cue is drawn there.
    for (int x = 13; x < 87; ++x)
        cue += focused.Pixel(x, 13) != AdapterSkin::ButtonNormal ? 1 : 0;
    EXPECT_GT(cue, 20);
    // The face's own corner keeps its colour, so the cue sits inside the face.
    EXPECT_EQ(focused.Pixel(12, 12), AdapterSkin::ButtonNormal);

    test.Ok->SetEnabled(false);
    test.Edit->SetEnabled(false);
    EXPECT_EQ(test.Pixel(12, 12), AdapterSkin::ButtonDisabled);
    EXPECT_EQ(test.Pixel(10, 122), AdapterSkin::EditDisabled);
}

TEST_F(SkinAdapter, PrivatePaintRequestPaintsTheEdgeOnlyWithItsKey)
{
    TTestForm test(Application, Skin, true);
    const HWND edit = test.Edit->Handle();
    const HDC screen = GetDC(nullptr);
    const HDC dc = CreateCompatibleDC(screen);
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, 150, 24);
    const HGDIOBJ old = SelectObject(dc, bitmap);
    const RECT all = {0, 0, 150, 24};
    // Black everywhere, so any pixel the edit paints shows up.
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // With lParam 1 the edit answers 0 and leaves the bitmap black.
    EXPECT_EQ(SendMessageA(edit, 0xBC4B, reinterpret_cast<WPARAM>(dc), 1), 0);
    EXPECT_EQ(GetPixel(dc, 0, 12), RGB(0, 0, 0));
    // With this lParam the reply echoes it back, and the left edge takes the edge colour while the
    // middle at 75,12 stays black.
    EXPECT_EQ(SendMessageA(edit, 0xBC4B, reinterpret_cast<WPARAM>(dc), 16802), 16802);
    EXPECT_EQ(GetPixel(dc, 0, 12), AdapterSkin::EditNormal);
    EXPECT_EQ(GetPixel(dc, 75, 12), RGB(0, 0, 0));
    // With a null DC the reply still echoes the lParam.
    EXPECT_EQ(SendMessageA(edit, 0xBC4B, 0, 16802), 16802);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
}

TEST_F(SkinAdapter, EmptyListsHookNothingAndRunNoTimer)
{
    TTestForm test(Application, Skin, false);
    // With empty lists nothing is in the global hook list and the manager has no hooks or hover
    // tracking.
    EXPECT_EQ(HookList().Count(), 0);
    EXPECT_EQ(test.Adapter->Manager()->HookCount(), 0);
    EXPECT_FALSE(test.Adapter->Manager()->HoverTracking());
    for (TControl* control : std::vector<TControl*>{test.Ok, test.Agree, test.Edit})
        EXPECT_TRUE(OwnProcedure(control)) << control->Name();
    EXPECT_NE(test.Pixel(12, 12), AdapterSkin::ButtonNormal);
}

TEST_F(SkinAdapter, ExemptFormsAreNeverSkinned)
{
    struct {
        const char* Name;
        int Tag;
    } const cases[] = {{"SkinExempt_567823434", 0}, {"fmTagged", 99}};
    for (const auto& item : cases) {
        TTestForm test(Application, Skin, true, item.Name, item.Tag);
        test.Adapter->HookNamedControls();
        EXPECT_EQ(HookList().Count(), 0) << item.Name;
        EXPECT_EQ(test.Adapter->Manager()->LiveCount(), 0) << item.Name;
        EXPECT_TRUE(OwnProcedure(test.Ok)) << item.Name;
        EXPECT_NE(test.Pixel(12, 12), AdapterSkin::ButtonNormal) << item.Name;
    }
}

TEST_F(SkinAdapter, AClearedSkinGivesControlsTheirOwnLookBack)
{
    TTestForm test(Application, Skin, true);
    EXPECT_EQ(test.Pixel(12, 12), AdapterSkin::ButtonNormal);
    // Clearing the skin must drop the skinned look at the next repaint, and reloading the file
    // must bring it back.
    Skin->Clear();
    InvalidateRect(test.Form->Handle(), nullptr, TRUE);
    EXPECT_NE(test.Pixel(12, 12), AdapterSkin::ButtonNormal);
    Skin->LoadFromFile(Folder.Path() + "skin.ini");
    EXPECT_EQ(test.Pixel(12, 12), AdapterSkin::ButtonNormal);
}

namespace {
BOOL CALLBACK CountWindow(HWND, LPARAM counter)
{
    ++*reinterpret_cast<int*>(counter);
    return TRUE;
}

BOOL CALLBACK CountWindowAndChildren(HWND window, LPARAM counter)
{
    CountWindow(window, counter);
    // EnumChildWindows reaches all descendants, so each top-level window is counted once along
    // with every window below it.
    EnumChildWindows(window, CountWindow, counter);
    return TRUE;
}

// The windows of this thread, children included.
int ThreadWindowCount()
{
    int count = 0;
    EnumThreadWindows(GetCurrentThreadId(), CountWindowAndChildren, reinterpret_cast<LPARAM>(&count));
    return count;
}
} // namespace

TEST_F(SkinAdapter, CreateDestroyCyclesRestoreProceduresAndLeaveNothingBehind)
{
    // The hook list's own window exists from the first hook on.
    HookList();
    const int windows = ThreadWindowCount();
    const DWORD gdiObjects = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    const DWORD userObjects = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
    for (int cycle = 0; cycle < 300; ++cycle) {
        // Hidden: the cycles are about windows and hooks, not pixels.
        TTestForm test(Application, Skin, false, "fmCycle", 0, false);
        // Records each control's procedure before any hook, so it can be compared after the
        // adapter goes.
        std::vector<LONG_PTR> procedures;
        for (TControl* control : test.Controls())
            procedures.push_back(GetWindowLongPtrA(control->Handle(), GWLP_WNDPROC));
        test.Adapter->SetNames(skButton, {"btnOk", "btnPlain"});
        test.Adapter->SetNames(skEdit, {"edName"});
        test.Adapter->SetNames(skGroupBox, {"gbChoice"});
        test.Adapter->SetNames(skPanel, {"pnlBack"});
        test.Adapter->SetNames(skCheckBox, {"cbAgree"});
        test.Adapter->SetNames(skScroll, {"mmNotes"});
        test.Adapter->SetNames(skSpeedButton, {"sbPlay"});
        test.Adapter->SetNames(skComboBox, {"cmbKind"});
        test.Adapter->SetNames(skTab, {"pcPages"});
        test.Adapter->SetNames(skListView, {"lvSongs"});
        // Names set after the handle exist only once this call looks for them again.
        test.Adapter->HookNamedControls();
        // Eleven listed, the radio button inside the group box and the tab's two pages.
        ASSERT_EQ(test.Adapter->Manager()->LiveCount(), 14);
        ASSERT_EQ(HookList().Count(), 14);
        // Painting every child runs the skinned paint code, so drawing resources take part in the
        // leak count.
        RedrawWindow(test.Form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        // Even cycles delete the adapter before the form; odd cycles delete one control first and
        // leave the rest to the form.
        if (cycle % 2 == 0) {
            // The adapter goes first: every control gets its own procedure back.
            delete test.Adapter;
            for (size_t index = 0; index < procedures.size(); ++index)
                ASSERT_EQ(GetWindowLongPtrA(test.Controls()[index]->Handle(), GWLP_WNDPROC), procedures[index]);
        } else {
            // One control goes on its own, the rest with the form.
            delete test.Ok;
            ASSERT_EQ(test.Adapter->Manager()->LiveCount(), 13);
            // Ok is already deleted; clearing the pointer keeps the form struct from holding it.
            test.Ok = nullptr;
        }
        // After the adapter goes no hooks remain; after one control goes the other 13 stay until
        // the form does.
        ASSERT_EQ(HookList().Count(), cycle % 2 == 0 ? 0 : 13);
    }
    // Retired hooks are released later, on messages, so the pump runs up to two seconds until none
    // are left.
    PumpUntil([] { return HookList().RetiredCount() == 0; }, 2000);
    EXPECT_EQ(HookList().Count(), 0);
    EXPECT_EQ(HookList().RetiredCount(), 0);
    EXPECT_EQ(ThreadWindowCount(), windows);
    // Zero under Wine, which does not count them; counted on Windows.
    EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), gdiObjects);
    EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS), userObjects);
}

TEST_F(SkinAdapter, TheDefaultSkinHasEveryPictureTheAdapterDrawsFrom)
{
    // The path is built from a build-time macro with a backslash separator.
    TSkinData defaultSkin(nullptr);
    defaultSkin.LoadFromFile(std::string(VOKARO_DEFAULT_SKIN) + "\\skin.ini");
    TskSkinAdapter adapter(nullptr);
    for (const std::string& name : {adapter.VScrollSkinDataName(), adapter.HScrollSkinDataName(),
                                    adapter.ButtonSkinDataName(), std::string("checkbox"), std::string("radiobox"),
                                    std::string("memo"), std::string("panel"), std::string("listbox"),
                                    std::string("tab")})
        EXPECT_NE(defaultSkin.Picture(name), nullptr) << name;
    const TSkinPicture* vertical = defaultSkin.Picture(adapter.VScrollSkinDataName());
    const TSkinPicture* horizontal = defaultSkin.Picture(adapter.HScrollSkinDataName());
    ASSERT_NE(vertical, nullptr);
    ASSERT_NE(horizontal, nullptr);
    for (const char* area : {"track", "thumb", "up", "down"})
        EXPECT_TRUE(vertical->HasArea(area)) << area;
    for (const char* area : {"track", "thumb", "left", "right"})
        EXPECT_TRUE(horizontal->HasArea(area)) << area;
}

TEST_F(SkinAdapter, AButtonWhoseClickFreesItsFormLeavesNothingBehind)
{
    // On the heap because the click handler deletes it; the lambda holds the raw pointer.
    auto* test = new TTestForm(Application, Skin, true);
    const HWND button = test->Ok->Handle();
    bool clicked = false;
    test->Ok->OnClick = [test, &clicked](TComponent*) {
        clicked = true;
        delete test;
    };
    // The form goes inside the button's own message, while its subclass object handles it.
    SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
    SendMessageA(button, WM_LBUTTONUP, 0, At(5, 5));
    EXPECT_TRUE(clicked);
    // The button's window is gone by the time the button-up send returns.
    EXPECT_FALSE(IsWindow(button));
    // Hooks retired during the click must still be released once messages run.
    PumpUntil([] { return HookList().RetiredCount() == 0; }, 2000);
    EXPECT_EQ(HookList().Count(), 0);
    EXPECT_EQ(HookList().RetiredCount(), 0);
}

TEST_F(SkinAdapter, TheEditsBackgroundTakesItsPicturesColourWhateverItAsksWith)
{
    TTestForm test(Application, Skin, true);
    // Editable edits ask for their colours with WM_CTLCOLOREDIT, read-only and disabled ones
    // with WM_CTLCOLORSTATIC; without a skin the parent answers as before.
    struct {
        const char* What;
        bool ReadOnly;
        bool Enabled;
        COLORREF Skinned;
        // A system colour index, turned into a colour through GetSysColor when unskinned.
        int Unskinned;
    } const cases[] = {
        {"editable", false, true, AdapterSkin::EditNormal, COLOR_WINDOW},
        {"read-only", true, true, AdapterSkin::EditNormal, COLOR_BTNFACE},
        {"disabled", false, false, AdapterSkin::EditDisabled, COLOR_BTNFACE},
    };
    // The skinned pass runs first, because clearing the skin cannot be undone here.
    for (bool skinned : {true, false}) {
        if (!skinned)
            Skin->Clear();
        for (const auto& item : cases) {
            test.Edit->SetReadOnly(item.ReadOnly);
            test.Edit->SetEnabled(item.Enabled);
            // Changing read-only or enabled state alone may not repaint the background, so the
            // edit is invalidated.
            InvalidateRect(test.Edit->Handle(), nullptr, TRUE);
            EXPECT_EQ(test.Pixel(150, 122), skinned ? item.Skinned : GetSysColor(item.Unskinned))
                << item.What << (skinned ? "" : ", unskinned");
        }
    }
}

TEST_F(SkinAdapter, SpeedButtonComboBoxAndTabsShowTheirStates)
{
    TTestForm test(Application, Skin, true);
    int clicks = 0;
    // Counts clicks to check the subclass lets a click through exactly once.
    test.Play->OnClick = [&clicks](TComponent*) { ++clicks; };
    PointCursorAt(test.Play);
    EXPECT_EQ(test.Pixel(192, 12), AdapterSkin::ButtonHot);
    SendMessageA(test.Play->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
    EXPECT_EQ(test.Pixel(192, 12), AdapterSkin::ButtonPressed);
    SendMessageA(test.Play->Handle(), WM_LBUTTONUP, 0, At(5, 5));
    EXPECT_EQ(test.Pixel(192, 12), AdapterSkin::ButtonHot);
    EXPECT_EQ(clicks, 1);

    PointCursorAt(test.Kind);
    const POINT button = Centre(ComboButton(test));
    EXPECT_EQ(test.Pixel(530, 13), AdapterSkin::ListHot);
    EXPECT_EQ(test.Pixel(button.x, button.y), AdapterSkin::ScrollDownHot);
    EXPECT_EQ(test.Pixel(192, 12), AdapterSkin::ButtonNormal);
    // Opening the list must show the button pressed, and closing it must return it to hot while
    // the cursor stays over it.
    SendMessageA(test.Kind->Handle(), CB_SHOWDROPDOWN, TRUE, 0);
    EXPECT_EQ(test.Pixel(button.x, button.y), AdapterSkin::ScrollDownPressed);
    SendMessageA(test.Kind->Handle(), CB_SHOWDROPDOWN, FALSE, 0);
    EXPECT_EQ(test.Pixel(button.x, button.y), AdapterSkin::ScrollDownHot);

    // Over the second tab, then a click on it: its page comes to the front.
    POINT second = Centre(TabRect(test, 1));
    POINT screen = second;
    ClientToScreen(test.Form->Handle(), &screen);
    // Moves the real cursor for the hover timer, then sends a move in the tab control's
    // coordinates as well.
    SetCursorPos(screen.x, screen.y);
    PumpFor(150);
    POINT inTabs = screen;
    ScreenToClient(test.Pages->Handle(), &inTabs);
    SendMessageA(test.Pages->Handle(), WM_MOUSEMOVE, 0, At(inTabs.x, inTabs.y));
    EXPECT_EQ(test.Pixel(Corner(TabRect(test, 1)).x, Corner(TabRect(test, 1)).y), AdapterSkin::TabHot);
    SendMessageA(test.Pages->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, At(inTabs.x, inTabs.y));
    SendMessageA(test.Pages->Handle(), WM_LBUTTONUP, 0, At(inTabs.x, inTabs.y));
    EXPECT_EQ(test.Pages->ActivePageIndex(), 1);
    EXPECT_TRUE(IsWindowVisible(test.Pages->Pages(1)->Handle()));
    EXPECT_FALSE(IsWindowVisible(test.Pages->Pages(0)->Handle()));
    EXPECT_EQ(test.Pixel(Corner(TabRect(test, 1)).x, Corner(TabRect(test, 1)).y), AdapterSkin::TabPressed);
    EXPECT_EQ(test.Pixel(Corner(TabRect(test, 0)).x, Corner(TabRect(test, 0)).y), AdapterSkin::TabNormal);

    // Takes the cursor away first, so the disabled reads are not mixed with hover.
    SetCursorPos(0, 0);
    PumpFor(150);
    test.Play->SetEnabled(false);
    test.Kind->SetEnabled(false);
    test.Pages->SetEnabled(false);
    EXPECT_EQ(test.Pixel(192, 12), AdapterSkin::ButtonDisabled);
    EXPECT_EQ(test.Pixel(530, 13), AdapterSkin::ListDisabled);
    EXPECT_EQ(test.Pixel(Corner(TabRect(test, 0)).x, Corner(TabRect(test, 0)).y), AdapterSkin::TabDisabled);
}

TEST_F(SkinAdapter, AListViewsHeaderSectionPressesAndItsThumbDragScrollsWithinItsRows)
{
    TTestForm test(Application, Skin, true);
    const HWND header = test.Songs->Header();
    const RECT section = HeaderSection(test, 0);
    // 20,5 falls inside the first section, which is 100 wide.
    SendMessageA(header, WM_LBUTTONDOWN, MK_LBUTTON, At(20, 5));
    EXPECT_EQ(test.Pixel(section.right - 5, section.top + 3), AdapterSkin::ButtonPressed);
    SendMessageA(header, WM_LBUTTONUP, 0, At(20, 5));
    EXPECT_EQ(test.Pixel(section.right - 5, section.top + 3), AdapterSkin::ButtonNormal);

    const HWND list = test.Songs->Handle();
    SCROLLBARINFO info = {};
    info.cbSize = sizeof(info);
    ASSERT_TRUE(GetScrollBarInfo(list, OBJID_VSCROLL, &info));
    // A null window maps from screen coordinates, which is what rcScrollBar uses.
    const RECT bar = InForm(test, nullptr, info.rcScrollBar);
    // Four pixels above the bar's bottom, inside the down arrow.
    EXPECT_EQ(test.Pixel(Centre(bar).x, bar.bottom - 4), AdapterSkin::ScrollDown);
    const POINT thumb = {(info.rcScrollBar.left + info.rcScrollBar.right) / 2,
                         info.rcScrollBar.top + (info.xyThumbTop + info.xyThumbBottom) / 2};
    SendMessageA(list, WM_NCLBUTTONDOWN, HTVSCROLL, MAKELPARAM(thumb.x, thumb.y));
    // Highest top row: for example 40 rows with 8 per page give 32.
    const auto lastTop = static_cast<int>(test.Songs->ItemCount() - SendMessageA(list, LVM_GETCOUNTPERPAGE, 0, 0));
    // Drags far past each end; the top row must stop at lastTop and then at 0.
    SendMessageA(list, WM_MOUSEMOVE, MK_LBUTTON, At(50, 30000));
    EXPECT_EQ(SendMessageA(list, LVM_GETTOPINDEX, 0, 0), lastTop);
    SendMessageA(list, WM_MOUSEMOVE, MK_LBUTTON, At(50, -30000));
    EXPECT_EQ(SendMessageA(list, LVM_GETTOPINDEX, 0, 0), 0);
    SendMessageA(list, WM_LBUTTONUP, 0, At(50, 10));
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(SkinAdapter, AComboBoxWithAnEditFieldGivesTheFieldTheSkinsColours)
{
    TTestForm test(Application, Skin, true);
    // A new style is a new window: the adapter hooks it when it looks for its names again.
    test.Kind->SetStyle(csDropDown);
    test.Adapter->HookNamedControls();
    COMBOBOXINFO info = {};
    info.cbSize = sizeof(info);
    ASSERT_TRUE(GetComboBoxInfo(test.Kind->Handle(), &info));
    // A drop-down combo has its own edit child, a window other than the combo box.
    ASSERT_NE(info.hwndItem, test.Kind->Handle());
    RECT field;
    GetClientRect(info.hwndItem, &field);
    field = InForm(test, info.hwndItem, field);
    const POINT button = Centre(ComboButton(test));
    // Right of the text, inside the edit field; and the drop button beside it.
    EXPECT_EQ(test.Pixel(field.right - 3, Centre(field).y), AdapterSkin::ListNormal);
    EXPECT_EQ(test.Pixel(button.x, button.y), AdapterSkin::ScrollDown);
}
