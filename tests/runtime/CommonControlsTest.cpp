// The common controls and the runtime's speed button: combo box, page control with its tab
// sheets, list view; and notifications handed back to the child window that sent them.

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "Application.h"
#include "ComboBox.h"
#include "ExtControls.h"
#include "ListView.h"
#include "PageControl.h"
#include "Reflection.h"
#include "SpeedButton.h"
#include "StdControls.h"
#include "FormFixture.h"

namespace {
// Adds a panel on the right side of the form, so each test can run both directly on the form and
// inside a container.
class CommonControls : public FormFixture {
protected:
    CommonControls() : FormFixture("Common controls tests") {}
    void SetUp() override
    {
        FormFixture::SetUp();
        Panel = Add<TPanel>(Form, 200, 0, 200, 300);
    }

    TPanel* Panel = nullptr;
};

// The window's own visibility; the form itself stays hidden.
bool Shown(const TControl* control)
{
    // Reads WS_VISIBLE on the control's own window. IsWindowVisible would also require every
    // parent to be visible, and the form is never shown.
    return (GetWindowLongA(control->Handle(), GWL_STYLE) & WS_VISIBLE) != 0;
}

LPARAM At(int x, int y)
{
    // The WORD casts keep the low 16 bits of each coordinate for the mouse message's lParam.
    return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
}

// Answers the reflected colour request of the window it subclasses with its own brush.
LRESULT CALLBACK AnswerColour(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR brush)
{
    // Answers only the reflected form of the colour request, so the test shows whether the parent
    // passed it back to the child.
    if (message == ReflectedMessage(WM_CTLCOLOREDIT))
        return static_cast<LRESULT>(brush);
    return DefSubclassProc(window, message, wParam, lParam);
}
} // namespace

TEST_F(CommonControls, AChildsColourRequestGoesBackToItFirstThroughFormAndContainer)
{
    // The system highlight brush serves as a marker answer that the parent's own handling does not
    // give.
    const HBRUSH own = GetSysColorBrush(COLOR_HIGHLIGHT);
    for (TWinParent* parent : std::vector<TWinParent*>{Form, Panel}) {
        TEdit* edit = Add<TEdit>(parent, 5, 5, 100, 21);
        const HDC dc = GetDC(edit->Handle());
        const auto ask = [&] {
            // Sends the request to the window that parents the edit, as the edit itself would.
            return reinterpret_cast<HBRUSH>(SendMessageA(parent->ParentHandle(), WM_CTLCOLOREDIT,
                                                         reinterpret_cast<WPARAM>(dc),
                                                         reinterpret_cast<LPARAM>(edit->Handle())));
        };
        // Unanswered, the parent's own handling stands.
        EXPECT_NE(ask(), own);
        // Subclass id 1, with the brush passed as the subclass's reference data.
        SetWindowSubclass(edit->Handle(), AnswerColour, 1, reinterpret_cast<DWORD_PTR>(own));
        EXPECT_EQ(ask(), own);
        RemoveWindowSubclass(edit->Handle(), AnswerColour, 1);
        ReleaseDC(edit->Handle(), dc);
    }
}

TEST_F(CommonControls, AClickedTabShowsItsPageOnTheFormAndInAContainer)
{
    for (TWinParent* parent : std::vector<TWinParent*>{Form, Panel}) {
        auto* pages = Add<TPageControl>(parent, 0, 0, 190, 150);
        std::vector<TTabSheet*> sheets;
        for (const char* caption : {"One", "Two", "Three"}) {
            // Each sheet is owned by the form but placed on the page control.
            sheets.push_back(new TTabSheet(Form));
            sheets.back()->SetText(caption);
            sheets.back()->SetPageControl(pages);
        }
        int changes = 0;
        pages->OnChange = [&changes](TComponent*) { ++changes; };
        ASSERT_EQ(SendMessageA(pages->Handle(), TCM_GETITEMCOUNT, 0, 0), 3);
        EXPECT_TRUE(Shown(sheets[0]));
        EXPECT_FALSE(Shown(sheets[2]));

        RECT tab = {};
        SendMessageA(pages->Handle(), TCM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&tab));
        // A button-down and button-up 4 px inside the third tab's rectangle act as a click.
        SendMessageA(pages->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, At(tab.left + 4, tab.top + 4));
        SendMessageA(pages->Handle(), WM_LBUTTONUP, 0, At(tab.left + 4, tab.top + 4));
        EXPECT_EQ(changes, 1);
        EXPECT_EQ(pages->ActivePageIndex(), 2);
        EXPECT_TRUE(Shown(sheets[2]));
        EXPECT_FALSE(Shown(sheets[0]));
        // The page fills the display area, below the row of tabs.
        RECT page;
        GetWindowRect(sheets[2]->Handle(), &page);
        // Converts the two corners from screen coordinates to the page control's client
        // coordinates.
        MapWindowPoints(nullptr, pages->Handle(), reinterpret_cast<POINT*>(&page), 2);
        EXPECT_GE(page.top, tab.bottom);

        // A page freed takes its tab with it; a renamed page renames its tab.
        delete sheets[0];
        sheets[1]->SetText("Second");
        EXPECT_EQ(SendMessageA(pages->Handle(), TCM_GETITEMCOUNT, 0, 0), 2);
        char text[16] = {};
        TCITEMA item = {};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof(text);
        SendMessageA(pages->Handle(), TCM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
        EXPECT_STREQ(text, "Second");
    }
}

TEST_F(CommonControls, AComboBoxKeepsItsItemsAndPickAcrossANewWindowAndReportsPicks)
{
    auto* combo = Add<TComboBox>(Form, 5, 5, 150, 24);
    // The items and the pick are set before the style changes and must still hold afterwards.
    combo->SetItems({"Rock", "Jazz", "Folk"});
    combo->SetItemIndex(1);
    combo->SetStyle(csDropDownList);
    EXPECT_EQ(SendMessageA(combo->Handle(), CB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(combo->Text(), "Jazz");
    int changes = 0;
    combo->OnChange = [&changes](TComponent*) { ++changes; };
    // The user picks the next item with the keyboard.
    SendMessageA(combo->Handle(), WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(combo->ItemIndex(), 2);
    EXPECT_EQ(changes, 1);
    // An index out of range clears the pick to -1.
    combo->SetItemIndex(7);
    EXPECT_EQ(combo->ItemIndex(), -1);
}

TEST_F(CommonControls, ASpeedButtonClicksOnlyWhenReleasedOverItAndEnabled)
{
    auto* button = Add<TSpeedButton>(Form, 5, 5, 40, 25);
    int clicks = 0;
    button->OnClick = [&clicks](TComponent*) { ++clicks; };
    const HWND window = button->Handle();
    // The button uses the runtime's own window class.
    EXPECT_EQ(WindowClassOf(window), "VokaroSpeedButton");
    const struct {
        const char* What;
        bool Enabled;
        int ReleaseX;
        int Clicks;
    } cases[] = {
        {"released over it", true, 10, 1},
        {"released beside it", true, 100, 0},
        {"disabled", false, 10, 0},
    };
    // Each case presses at (10, 10) inside the 40 px wide button. It then moves to the release x
    // and releases there; x = 100 lies outside the button.
    for (const auto& item : cases) {
        clicks = 0;
        button->SetEnabled(item.Enabled);
        SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, At(10, 10));
        EXPECT_TRUE(button->Pressed()) << item.What;
        SendMessageA(window, WM_MOUSEMOVE, MK_LBUTTON, At(item.ReleaseX, 10));
        SendMessageA(window, WM_LBUTTONUP, 0, At(item.ReleaseX, 10));
        EXPECT_FALSE(button->Pressed()) << item.What;
        // Mouse capture is released after every release, whatever the case.
        EXPECT_EQ(GetCapture(), nullptr) << item.What;
        EXPECT_EQ(clicks, item.Clicks) << item.What;
    }
}

TEST_F(CommonControls, AListViewShowsTheRowsGivenBeforeAndAfterItsWindow)
{
    auto* list = new TListView(Form);
    list->AddColumn("Title", 100);
    list->AddColumn("Artist", 80);
    // This row is added before SetParent, the second after it; both must reach the window.
    list->AddItem({"First", "Band"});
    list->SetParent(Form);
    list->AddItem({"Second", "Choir"});
    EXPECT_EQ(SendMessageA(list->Handle(), LVM_GETITEMCOUNT, 0, 0), 2);
    EXPECT_EQ(SendMessageA(list->Header(), HDM_GETITEMCOUNT, 0, 0), 2);
    char text[16] = {};
    LVITEMA item = {};
    item.iSubItem = 1;
    item.pszText = text;
    item.cchTextMax = sizeof(text);
    // wParam 1 is the second row; iSubItem 1 is the "Artist" column.
    SendMessageA(list->Handle(), LVM_GETITEMTEXTA, 1, reinterpret_cast<LPARAM>(&item));
    EXPECT_STREQ(text, "Choir");
    list->Clear();
    EXPECT_EQ(SendMessageA(list->Handle(), LVM_GETITEMCOUNT, 0, 0), 0);
}
