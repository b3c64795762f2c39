// Controls as child windows: the window each makes, its properties on the window, clicks
// routed to the object through the form and through containers, fonts and alignment.

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include "Application.h"
#include "ExtControls.h"
#include "StdControls.h"
#include "FormFixture.h"

namespace {
// Each test gets the fixture's 400 x 300 form with its window already made, so controls placed on
// it are expected to have windows straight away.
class ControlsTest : public FormFixture {
protected:
    ControlsTest() : FormFixture("Controls tests") {}
};

// Asks the window for the font it draws with and reads that font's description; if the window has
// no font set or the lookup fails, the zero-initialised struct comes back.
LOGFONTA FontOf(HWND window)
{
    LOGFONTA font = {};
    GetObjectA(reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0)), sizeof(font), &font);
    return font;
}

TEST_F(ControlsTest, EachControlIsAChildWindowOfItsPlatformClass)
{
    // Each case pairs a control with the platform window class it should create and whether its
    // window shows the control's text; progress bars and bevels show none, so their text is not
    // checked.
    const struct {
        TControl* Control;
        const char* WindowClass;
        bool ShowsText;
    } cases[] = {
        {Add<TLabel>(Form, 5, 6, 70, 13), "Static", true},
        {Add<TButton>(Form, 5, 30, 75, 25), "Button", true},
        {Add<TEdit>(Form, 5, 60, 120, 21), "Edit", true},
        {Add<TMemo>(Form, 5, 90, 120, 60), "Edit", true},
        {Add<TPanel>(Form, 130, 6, 100, 40), "Static", true},
        {Add<TGroupBox>(Form, 130, 50, 100, 60), "Button", true},
        {Add<TProgressBar>(Form, 130, 120, 100, 16), PROGRESS_CLASSA, false},
        {Add<TBevel>(Form, 130, 140, 100, 2), "Static", false},
    };
    for (const auto& c : cases) {
        TControl& control = *c.Control;
        SCOPED_TRACE(control.ClassName());
        // The text is set after the window exists, so this checks that the setter updates the live
        // window and not only the object.
        control.SetText("Text of it");
        const HWND window = control.Handle();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(GetParent(window), Form->Handle());
        EXPECT_STRCASEEQ(WindowClassOf(window).c_str(), c.WindowClass);
        const RECT rect = ChildRect(window);
        EXPECT_EQ(rect.left, control.Left());
        EXPECT_EQ(rect.top, control.Top());
        EXPECT_EQ(rect.right - rect.left, control.Width());
        EXPECT_EQ(rect.bottom - rect.top, control.Height());
        if (c.ShowsText) {
            char text[32] = {};
            GetWindowTextA(window, text, sizeof(text));
            EXPECT_STREQ(text, "Text of it");
        }

        // Visibility is read from the WS_VISIBLE style rather than IsWindowVisible, which would
        // also depend on whether the parent is shown.
        control.SetEnabled(false);
        EXPECT_FALSE(IsWindowEnabled(window));
        control.SetVisible(false);
        EXPECT_FALSE(GetWindowLongA(window, GWL_STYLE) & WS_VISIBLE);
        control.SetVisible(true);
        EXPECT_TRUE(GetWindowLongA(window, GWL_STYLE) & WS_VISIBLE);
    }
    // The windows go with the form; the objects with their owner.
    const HWND label = cases[0].Control->Handle();
    delete Form;
    EXPECT_FALSE(IsWindow(label));
}

// A control parented before any window exists keeps its settings and gets its window, nested under
// its parent's, when the form's handle is made. Destroying the form's handle clears the handles of
// the controls beneath it while the objects live on.
TEST_F(ControlsTest, ControlsMadeBeforeTheWindowAppearWithIt)
{
    auto* form = new TForm(Application);
    auto* panel = new TPanel(form);
    panel->SetParent(form);
    auto* button = new TButton(form);
    button->SetParent(panel);
    button->SetText("Later");
    // The form has no handle yet, so the text so far lives only on the object.
    EXPECT_EQ(button->Handle(), nullptr);
    form->CreateHandle();
    ASSERT_NE(button->Handle(), nullptr);
    EXPECT_EQ(GetParent(button->Handle()), panel->Handle());
    EXPECT_EQ(button->Text(), "Later");
    form->DestroyHandle();
    EXPECT_EQ(button->Handle(), nullptr);
    EXPECT_EQ(panel->Handle(), nullptr);
}

// BM_CLICK makes the button notify its parent window. Each case checks that the notification is
// routed back to the button object whether that parent is the form, a panel, or a group box inside
// a panel.
TEST_F(ControlsTest, ClicksReachTheButtonInsideContainers)
{
    auto* panel = Add<TPanel>(Form, 0, 0, 200, 100);
    auto* group = Add<TGroupBox>(panel, 10, 10, 150, 80);
    const struct {
        TWinParent* Parent;
        const char* Name;
    } cases[] = {{Form, "form"}, {panel, "panel"}, {group, "group box in a panel"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* button = Add<TButton>(c.Parent, 20, 20, 75, 25);
        TComponent* sender = nullptr;
        int clicks = 0;
        // The sender must be the button itself, not the container that received the notification.
        button->OnClick = [&](TComponent* Sender) {
            sender = Sender;
            ++clicks;
        };
        SendMessageA(button->Handle(), BM_CLICK, 0, 0);
        EXPECT_EQ(clicks, 1);
        EXPECT_EQ(sender, button);
        // A disabled button ignores BM_CLICK, so the count must stay at 1.
        button->SetEnabled(false);
        SendMessageA(button->Handle(), BM_CLICK, 0, 0);
        EXPECT_EQ(clicks, 1);
    }
}

// An exception from a handler must not escape the window procedure. It is shown in a message box
// captioned with the application title, and the button's window survives.
TEST_F(ControlsTest, AnErrorInAClickIsReportedAndTheFormGoesOn)
{
    Application->SetTitle("Click error");
    auto* group = Add<TGroupBox>(Form, 10, 10, 150, 80);
    auto* button = Add<TButton>(group, 20, 20, 75, 25);
    button->OnClick = [](TComponent*) { throw Exception("Cannot open the page"); };
    // This is set up before the click because the message box is raised while SendMessageA is
    // still running.
    TMessageBoxAnswer answer;
    SendMessageA(button->Handle(), BM_CLICK, 0, 0);
    answer.Join();
    EXPECT_EQ(answer.Text, "Cannot open the page");
    EXPECT_EQ(answer.Caption, "Click error");
    EXPECT_TRUE(IsWindow(button->Handle()));
}

// A control with no font of its own draws with its parent's, through the panel up to the form, and
// follows later changes to the form's font. A control given its own font keeps it.
TEST_F(ControlsTest, FontsComeFromTheControlOrItsParents)
{
    TFont formFont;
    formFont.Name = "Arial";
    // Negative heights are character heights in the LOGFONT sense, so they come back unchanged in
    // lfHeight.
    formFont.Height = -11;
    Form->SetFont(formFont);
    auto* panel = Add<TPanel>(Form, 0, 0, 200, 100);
    auto* inherited = Add<TLabel>(panel, 5, 5, 50, 13);
    auto* own = Add<TLabel>(panel, 5, 25, 50, 13);
    TFont bold;
    bold.Name = "Times New Roman";
    bold.Height = -19;
    bold.Bold = true;
    own->SetFont(bold);

    EXPECT_STREQ(FontOf(inherited->Handle()).lfFaceName, "Arial");
    EXPECT_EQ(FontOf(inherited->Handle()).lfHeight, -11);
    EXPECT_STREQ(FontOf(own->Handle()).lfFaceName, "Times New Roman");
    EXPECT_EQ(FontOf(own->Handle()).lfHeight, -19);
    EXPECT_EQ(FontOf(own->Handle()).lfWeight, FW_BOLD);

    formFont.Height = -16;
    Form->SetFont(formFont);
    EXPECT_EQ(FontOf(inherited->Handle()).lfHeight, -16);
    EXPECT_EQ(FontOf(own->Handle()).lfHeight, -19);
}

// Auto-sized labels fit their text. A longer single line makes the label wider at the same height;
// with word wrap on, the width is held and the height grows by lines.
TEST_F(ControlsTest, LabelsSizeThemselvesToTheirText)
{
    auto* label = Add<TLabel>(Form, 5, 5, 10, 10);
    label->SetText("A short text");
    const int shortWidth = label->Width();
    const int lineHeight = label->Height();
    EXPECT_GT(shortWidth, 10);
    EXPECT_GT(lineHeight, 0);
    label->SetText("A short text that has grown much longer");
    EXPECT_GT(label->Width(), shortWidth);
    EXPECT_EQ(label->Height(), lineHeight);

    label->SetWordWrap(true);
    label->SetBounds(5, 5, shortWidth, lineHeight);
    // Setting the same text again after narrowing the bounds makes the label measure itself again,
    // now wrapping at the short width; the long text needs at least three lines there.
    label->SetText(label->Text());
    EXPECT_EQ(label->Width(), shortWidth);
    EXPECT_GE(label->Height(), 3 * lineHeight);
    // The window must agree with the object. The top is 5, so bottom minus 5 is the height.
    EXPECT_EQ(ChildRect(label->Handle()).bottom - 5, label->Height());

    // With auto-size off, a one-character text no longer shrinks the label.
    label->SetAutoSize(false);
    label->SetText("x");
    EXPECT_GE(label->Height(), 3 * lineHeight);
}

TEST_F(ControlsTest, EditsAndMemosHandTheirTextBack)
{
    auto* edit = Add<TEdit>(Form, 5, 5, 150, 21);
    int changes = 0;
    edit->OnChange = [&](TComponent*) { ++changes; };
    // WM_SETTEXT stands in for typing. The object must read the text back from the window and
    // raise exactly one change event.
    SendMessageA(edit->Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("typed by the user"));
    EXPECT_EQ(edit->Text(), "typed by the user");
    EXPECT_EQ(changes, 1);
    edit->SetPasswordChar('*');
    EXPECT_EQ(SendMessageA(edit->Handle(), EM_GETPASSWORDCHAR, 0, 0), '*');
    edit->SetReadOnly(true);
    EXPECT_TRUE(GetWindowLongA(edit->Handle(), GWL_STYLE) & ES_READONLY);

    auto* memo = Add<TMemo>(Form, 5, 40, 200, 100);
    // Lines are joined with CR LF, and the empty middle line still counts, so the window reports 3
    // lines.
    memo->SetLines({"first", "", "third"});
    EXPECT_EQ(memo->Text(), "first\r\n\r\nthird");
    EXPECT_EQ(SendMessageA(memo->Handle(), EM_GETLINECOUNT, 0, 0), 3);
    // Scroll bars are turned on after the window exists; the style must change and the lines must
    // survive it.
    memo->SetScrollBars(ssVertical);
    EXPECT_TRUE(GetWindowLongA(memo->Handle(), GWL_STYLE) & WS_VSCROLL);
    EXPECT_EQ(memo->Lines(), (std::vector<std::string>{"first", "", "third"}));
}

// The parent of a control answers WM_CTLCOLORSTATIC with a brush in the control's background
// colour and sets the text colour on the device context. Read-only edits ask with that message
// too, which is why the memo is made read-only.
TEST_F(ControlsTest, ControlsGiveTheirColoursWhenTheirWindowAsks)
{
    auto* panel = Add<TPanel>(Form, 0, 0, 200, 100);
    auto* memo = Add<TMemo>(panel, 5, 5, 150, 60);
    memo->SetReadOnly(true);
    memo->SetColor(0xFFFFFF);
    TFont red = memo->Font();
    // COLORREF values are laid out as 0x00BBGGRR, so 0x0000FF is RGB(255, 0, 0).
    red.Color = 0x0000FF;
    memo->SetFont(red);
    auto* plain = Add<TLabel>(Form, 5, 120, 50, 13);
    auto* highlighted = Add<TLabel>(Form, 5, 140, 50, 13);
    TFont font;
    // clSystemColor combined with a COLOR_ index stands for that system colour, which the expected
    // values resolve through GetSysColor.
    font.Color = clSystemColor | COLOR_HIGHLIGHT;
    highlighted->SetFont(font);

    // Labels with nothing set are expected to give the button face background and the window text
    // colour.
    const struct {
        TControl* Control;
        COLORREF Background;
        COLORREF Text;
    } cases[] = {
        {memo, RGB(255, 255, 255), RGB(255, 0, 0)},
        {plain, GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_WINDOWTEXT)},
        {highlighted, GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_HIGHLIGHT)},
    };
    // A memory DC stands in for the one the control would pass; it is deleted after the loop.
    HDC dc = CreateCompatibleDC(nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Control->ClassName());
        // A known text colour is set first, so a handler that left the DC untouched would show up
        // as RGB(1, 2, 3).
        SetTextColor(dc, RGB(1, 2, 3));
        const auto brush = reinterpret_cast<HBRUSH>(SendMessageA(GetParent(c.Control->Handle()), WM_CTLCOLORSTATIC,
                                                                 reinterpret_cast<WPARAM>(dc),
                                                                 reinterpret_cast<LPARAM>(c.Control->Handle())));
        LOGBRUSH description = {};
        ASSERT_NE(GetObjectA(brush, sizeof(description), &description), 0);
        EXPECT_EQ(description.lbColor, c.Background);
        EXPECT_EQ(GetTextColor(dc), c.Text);
    }
    DeleteDC(dc);
}

// The default range is 0 to 100 and the position is clamped to it: 150 reads back as 100 and -5 as
// 0, on the object and on the window alike.
TEST_F(ControlsTest, ProgressBarsKeepThePositionInRange)
{
    auto* bar = Add<TProgressBar>(Form, 5, 5, 200, 17);
    const struct {
        int Set;
        int Expected;
    } cases[] = {{0, 0}, {57, 57}, {100, 100}, {150, 100}, {-5, 0}};
    for (const auto& c : cases) {
        bar->SetPosition(c.Set);
        EXPECT_EQ(bar->Position(), c.Expected);
        EXPECT_EQ(SendMessageA(bar->Handle(), PBM_GETPOS, 0, 0), c.Expected);
    }
    // The last case left the position at 0, so narrowing the range to 10..20 pulls it up to 10.
    // PBM_GETRANGE with TRUE returns the low end and with FALSE the high end.
    bar->SetRange(10, 20);
    EXPECT_EQ(bar->Position(), 10);
    EXPECT_EQ(SendMessageA(bar->Handle(), PBM_GETRANGE, TRUE, 0), 10);
    EXPECT_EQ(SendMessageA(bar->Handle(), PBM_GETRANGE, FALSE, 0), 20);
    // A range whose maximum is below its minimum is refused.
    EXPECT_THROW(bar->SetRange(5, 4), EInvalidOperation);
}

// In the 400 x 300 client area the bottom panel takes rows 255 to 300, the top panel rows 0 to 30,
// and the client panel the 300 - 45 - 30 = 225 rows between them. The bottom panel stretches to
// the full width of 400.
TEST_F(ControlsTest, AlignedControlsShareTheClientArea)
{
    auto* bottom = Add<TPanel>(Form, 0, 0, 50, 45);
    bottom->SetAlign(alBottom);
    auto* top = Add<TPanel>(Form, 0, 0, 50, 30);
    top->SetAlign(alTop);
    auto* client = Add<TPanel>(Form, 0, 0, 10, 10);
    client->SetAlign(alClient);
    auto* image = Add<TImage>(client, 0, 0, 10, 10);
    image->SetAlign(alClient);

    EXPECT_EQ(ChildRect(bottom->Handle()).top, 300 - 45);
    EXPECT_EQ(bottom->Width(), 400);
    EXPECT_EQ(top->Top(), 0);
    EXPECT_EQ(client->Top(), 30);
    EXPECT_EQ(client->Height(), 300 - 45 - 30);
    RECT inside;
    GetClientRect(client->Handle(), &inside);
    EXPECT_EQ(image->Width(), inside.right);
    EXPECT_EQ(image->Height(), inside.bottom);
    // A border width of 1 insets the aligned image by one pixel on every side, so it loses 2 in
    // each dimension.
    client->SetBorderWidth(1);
    EXPECT_EQ(ChildRect(image->Handle()).left, 1);
    EXPECT_EQ(image->Top(), 1);
    EXPECT_EQ(image->Width(), inside.right - 2);
    EXPECT_EQ(image->Height(), inside.bottom - 2);

    // Resizing lays the controls out again: the bottom panel widens to 500 and the client panel
    // gets 200 - 45 - 30 = 125 rows. Hiding the bottom panel then hands its 45 rows to the client
    // panel.
    Form->SetClientSize(500, 200);
    EXPECT_EQ(bottom->Width(), 500);
    EXPECT_EQ(client->Height(), 200 - 45 - 30);
    bottom->SetVisible(false);
    EXPECT_EQ(client->Height(), 200 - 30);
}

// An image is a static window that takes the SS_BITMAP style once given a bitmap. It keeps its own
// bounds rather than sizing to the 4 x 4 bitmap, and it raises EOSError for a resource name it
// cannot load.
TEST_F(ControlsTest, ImagesShowTheirBitmap)
{
    auto* image = Add<TImage>(Form, 5, 5, 118, 218);
    EXPECT_STRCASEEQ(WindowClassOf(image->Handle()).c_str(), "Static");
    image->SetBitmap(CreateBitmap(4, 4, 1, 32, nullptr));
    EXPECT_TRUE(GetWindowLongA(image->Handle(), GWL_STYLE) & SS_BITMAP);
    EXPECT_EQ(reinterpret_cast<HBITMAP>(SendMessageA(image->Handle(), STM_GETIMAGE, IMAGE_BITMAP, 0)), image->Bitmap());
    EXPECT_EQ(image->Width(), 118);
    EXPECT_EQ(ChildRect(image->Handle()).bottom - 5, 218);
    EXPECT_THROW(image->LoadBitmapResource("NO_SUCH_BITMAP"), EOSError);
}

// A button tied to an action takes the action's caption and enabled state, runs it on click, and
// follows later changes to it.
TEST_F(ControlsTest, ButtonsShowAndExecuteTheirAction)
{
    auto* action = new TAction(Form);
    action->SetCaption("E&xit");
    int runs = 0;
    action->OnExecute = [&](TComponent*) { ++runs; };
    auto* button = Add<TButton>(Form, 5, 5, 75, 25);
    button->SetAction(action);
    EXPECT_EQ(button->Text(), "E&xit");
    SendMessageA(button->Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(runs, 1);
    action->SetEnabled(false);
    EXPECT_FALSE(IsWindowEnabled(button->Handle()));
    action->SetCaption("Quit");
    EXPECT_EQ(button->Text(), "Quit");
    // Deleting the action must clear the button's link to it, so the later click runs nothing and
    // the count stays at 1.
    delete action;
    EXPECT_EQ(button->Action(), nullptr);
    button->SetEnabled(true);
    SendMessageA(button->Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(runs, 1);
}
} // namespace
