// Windows built from their designs: components by class name, properties by name, events
// bound to the form's handlers by name, and errors that say what is wrong.

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include "Action.h"
#include "Application.h"
#include "Encoding.h"
#include "ExtControls.h"
#include "FormLoader.h"
#include "StdControls.h"
#include "UiTestSupport.h"

namespace {
// The design comes from the resource TFMTESTPROMPT. The constructor registers the form's handlers
// and component fields by name, so the loader can bind the design's event values to them and fill
// the pointers for the objects it creates.
class TfmTestPrompt : public TForm {
    VOKARO_CLASS_NAME(TfmTestPrompt)
public:
    explicit TfmTestPrompt(TComponent* owner) : TForm(owner)
    {
        BindEvent("FormCreate", &TfmTestPrompt::FormCreate);
        BindEvent("btnOkClick", &TfmTestPrompt::btnOkClick);
        BindEvent("tmAutoDoneTimer", &TfmTestPrompt::tmAutoDoneTimer);
        BindEvent("actExitExecute", &TfmTestPrompt::actExitExecute);
        // The loader sets these fields when it creates the components with these names; until then
        // they stay null.
        BindComponent("lbPrompt", lbPrompt);
        BindComponent("btnOk", btnOk);
        BindComponent("btnExit", btnExit);
        BindComponent("Image1", Image1);
        BindComponent("pbDownProgress", pbDownProgress);
        BindComponent("tmAutoDone", tmAutoDone);
        BindComponent("actExit", actExit);
    }

    // Records whether the designed label and its window already exist when OnCreate runs.
    void FormCreate(TComponent*) { LabelExistedAtCreate = lbPrompt != nullptr && lbPrompt->Handle() != nullptr; }
    void btnOkClick(TComponent*) { ++OkClicks; }
    void tmAutoDoneTimer(TComponent*) { ++Ticks; }
    void actExitExecute(TComponent*) { ++ExitRuns; }

    TLabel* lbPrompt = nullptr;
    TButton* btnOk = nullptr;
    TButton* btnExit = nullptr;
    TImage* Image1 = nullptr;
    TProgressBar* pbDownProgress = nullptr;
    TTimer* tmAutoDone = nullptr;
    TAction* actExit = nullptr;
    bool LabelExistedAtCreate = false;
    int OkClicks = 0;
    int Ticks = 0;
    int ExitRuns = 0;

protected:
    void ReadDesign() override { LoadFormDesignResource(*this, "TFMTESTPROMPT"); }
};

// A form for error cases. It loads only the design it is given, and binds FormCloseQuery, whose
// extra bool& parameter makes it unfit for OnClick.
class TfmErrorForm : public TForm {
    VOKARO_CLASS_NAME(TfmErrorForm)
public:
    explicit TfmErrorForm(TComponent* owner, std::string design = {}) : TForm(owner), FDesign(std::move(design))
    {
        BindEvent("FormCreate", &TfmErrorForm::FormCreate);
        BindEvent("FormCloseQuery", &TfmErrorForm::FormCloseQuery);
        BindComponent("btnOk", btnOk);
    }

    void FormCreate(TComponent*) { ++Creates; }
    void FormCloseQuery(TComponent*, bool&) {}

    TButton* btnOk = nullptr;
    int Creates = 0;

protected:
    void ReadDesign() override
    {
        // An empty design loads nothing, so the error test can build the form and call
        // LoadFormDesign on it directly.
        if (!FDesign.empty())
            LoadFormDesign(*this, FDesign);
    }

private:
    std::string FDesign;
};

class FormLoaderTest : public ApplicationTest {
protected:
    FormLoaderTest() : ApplicationTest("Design test") {}
};

TEST_F(FormLoaderTest, TheDesignBuildsTheWindow)
{
    auto* form = new TfmTestPrompt(Application);
    form->CreateHandle();
    ASSERT_NE(form->Handle(), nullptr);
    // The form's name comes from the design's root object.
    EXPECT_EQ(form->Name(), "fmTestPrompt");
    char caption[64] = {};
    GetWindowTextA(form->Handle(), caption, sizeof(caption));
    EXPECT_EQ(caption, AnsiFromUtf16(u"测试 Prompt"));
    EXPECT_EQ(form->ClientWidth(), 327);
    EXPECT_EQ(form->ClientHeight(), 124);
    EXPECT_TRUE(GetWindowLongA(form->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_TRUE(GetWindowLongA(form->Handle(), GWL_EXSTYLE) & WS_EX_DLGMODALFRAME);
    EXPECT_FALSE(GetWindowLongA(form->Handle(), GWL_STYLE) & WS_THICKFRAME);
    EXPECT_TRUE(form->LabelExistedAtCreate);

    ASSERT_NE(form->lbPrompt, nullptr);
    EXPECT_EQ(form->lbPrompt->Text(), "Done.\r\nRestart");
    // The right edge is Left plus Width: 21 + 278.
    EXPECT_EQ(ChildRect(form->lbPrompt->Handle()).right, 21 + 278);
    EXPECT_EQ(form->lbPrompt->Height(), 68);
    LOGFONTA font = {};
    GetObjectA(reinterpret_cast<HFONT>(SendMessageA(form->lbPrompt->Handle(), WM_GETFONT, 0, 0)), sizeof(font), &font);
    EXPECT_EQ(font.lfHeight, -16);
    EXPECT_EQ(font.lfWeight, FW_BOLD);
    EXPECT_EQ(form->lbPrompt->Font().Color, clSystemColor | COLOR_HIGHLIGHT);
    EXPECT_EQ(form->lbPrompt->Color(), 0x00FFFFu);
    GetObjectA(reinterpret_cast<HFONT>(SendMessageA(form->btnOk->Handle(), WM_GETFONT, 0, 0)), sizeof(font), &font);
    // The label sets its own font, while the button has none and so draws with the form's.
    EXPECT_EQ(font.lfHeight, -12) << "controls take the form's font";

    ASSERT_NE(form->Image1, nullptr);
    EXPECT_NE(form->Image1->Bitmap(), nullptr);
    // The image sits inside a panel in the design, so its window's parent is that panel's window.
    EXPECT_EQ(GetParent(form->Image1->Handle()), static_cast<TPanel*>(form->Image1->Parent())->Handle());
    EXPECT_EQ(SendMessageA(form->pbDownProgress->Handle(), PBM_GETPOS, 0, 0), 40);
    EXPECT_FALSE(form->tmAutoDone->Enabled());
    EXPECT_EQ(form->tmAutoDone->Interval(), 500u);
    ASSERT_NE(form->actExit->ActionList(), nullptr);
    EXPECT_EQ(form->actExit->ActionList()->Name(), "alMain");

    // Events reach the form's handlers.
    EXPECT_EQ(form->btnExit->Text(), "E&xit");
    SendMessageA(form->btnExit->Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(form->ExitRuns, 1);
    // The timer is disabled as loaded; a 20 ms interval lets the pump see a tick quickly.
    form->tmAutoDone->SetInterval(20);
    form->tmAutoDone->SetEnabled(true);
    EXPECT_TRUE(PumpUntil([&] { return form->Ticks > 0; }));
    // Clicking btnOk while the form is modal must both run its handler and end ShowModal with
    // mrOk.
    TScript script({[&] { SendMessageA(form->btnOk->Handle(), BM_CLICK, 0, 0); }});
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_EQ(form->OkClicks, 1);
}

// Each bad design must raise EReadError naming the fault. Property errors give the object, the
// property and the line. Checks made after reading, such as a missing or mistyped field or the
// wrong form class, give no line.
TEST_F(FormLoaderTest, MistakesInTheDesignAreNamed)
{
    const std::string start = "object fmErrors: TfmErrorForm\n";
    const std::string ok = "  object btnOk: TButton\n  end\n";
    const struct {
        std::string Design;
        const char* Message;
    } cases[] = {
        {start + ok + "  object x: TNoSuchControl\n  end\nend", "Line 4: class TNoSuchControl not found"},
        {start + "  object btnOk: TButton\n    Colour = 5\n  end\nend",
         "Error reading btnOk.Colour (line 3): Unknown property Colour"},
        {start + "  object btnOk: TButton\n    Caption = 5\n  end\nend",
         "Error reading btnOk.Caption (line 3): Property Caption expects a string"},
        {start + "  object btnOk: TButton\n    ModalResult = mrMaybe\n  end\nend",
         "Error reading btnOk.ModalResult (line 3): Invalid value mrMaybe for property ModalResult"},
        {start + "  object btnOk: TButton\n    OnClick = NoSuchHandler\n  end\nend",
         "Error reading btnOk.OnClick (line 3): Event handler NoSuchHandler not found"},
        {start + "  object btnOk: TButton\n    OnClick = FormCloseQuery\n  end\nend",
         "Error reading btnOk.OnClick (line 3): Handler FormCloseQuery does not fit event OnClick"},
        {start + "  object btnOk: TButton\n    Action = btnOk\n  end\nend",
         "Error reading btnOk.Action (line 3): btnOk is not an action"},
        {start + "  object btnCancel: TButton\n  end\nend", "Component btnOk not found in the design"},
        {start + "  object btnOk: TLabel\n  end\nend", "Field btnOk does not take a TLabel"},
        {start + ok + "  object btnOk: TButton\n  end\nend", "Line 4: a component named btnOk already exists"},
        {start + ok + "  object tm: TTimer\n    object lb: TLabel\n    end\n  end\nend",
         "Line 5: tm cannot hold the control lb"},
        {start + "  object btnOk: TButton\n    Color = clPurple\n  end\nend",
         "Error reading btnOk.Color (line 3): Invalid value clPurple for property Color"},
        {start + ok + "  Colour = clRed\nend", "Error reading fmErrors.Colour (line 4): Unknown property Colour"},
        {"object fmOther: TfmOther\nend", "The design describes a TfmOther, not a TfmErrorForm"},
        {"objekt", "Line 1: object expected"},
    };
    for (const auto& c : cases) {
        // A fresh form for each case, owned by nothing and destroyed at the end of the iteration,
        // so components left by one case cannot clash with the next.
        TfmErrorForm form(nullptr);
        try {
            LoadFormDesign(form, c.Design);
            ADD_FAILURE() << "no error for " << c.Design;
        } catch (const EReadError& error) {
            EXPECT_STREQ(error.what(), c.Message) << c.Design;
        }
    }
}

TEST_F(FormLoaderTest, ABadDesignIsReportedAndTheWindowIsCreatedAllTheSame)
{
    auto* form = new TfmErrorForm(Application, "object fmErrors: TfmErrorForm\n  OnCreate = FormCreate\n"
                                               "  object btnOk: TButton\n    Colour = 5\n  end\nend");
    TMessageBoxAnswer answer;
    form->CreateHandle();
    answer.Join();
    EXPECT_EQ(answer.Text, "Error reading btnOk.Colour (line 4): Unknown property Colour");
    EXPECT_EQ(answer.Caption, "Design test");
    EXPECT_TRUE(IsWindow(form->Handle()));
    EXPECT_EQ(form->Creates, 1);
    ASSERT_NE(form->btnOk, nullptr);
    EXPECT_NE(form->btnOk->Handle(), nullptr);
}

// A class of the program's own, registered by RegisterDesignClass so that a design can name it.
class TCustomLabel : public TLabel {
    VOKARO_CLASS_NAME(TCustomLabel)
public:
    using TLabel::TLabel;
};

TEST_F(FormLoaderTest, RegisteredClassesCanBeDesigned)
{
    RegisterDesignClass<TCustomLabel>();
    TfmErrorForm form(nullptr);
    LoadFormDesign(form, "object fmErrors: TfmErrorForm\n  object btnOk: TButton\n  end\n"
                         "  object lbCustom: TCustomLabel\n    Caption = 'mine'\n  end\nend");
    // btnOk is the first component and the custom label the second, in design order.
    ASSERT_EQ(form.ComponentCount(), 2);
    auto* label = dynamic_cast<TCustomLabel*>(form.Components(1));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Text(), "mine");
}
} // namespace
