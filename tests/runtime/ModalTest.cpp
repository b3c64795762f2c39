// Modal show: the other windows are disabled while it runs, and it ends with the result of the
// button, key, close or handler that ended it.

#include <gtest/gtest.h>

#include <memory>

#include "Application.h"
#include "StdControls.h"
#include "UiTestSupport.h"

namespace {
// A form with OK as its default button, No as its cancel button, a Plain button with no result and
// an edit to receive keys; its window is created in the constructor, so tests can post to it
// before ShowModal.
class TModalTestForm : public TForm {
    VOKARO_CLASS_NAME(TModalTestForm)
public:
    explicit TModalTestForm(TComponent* owner) : TForm(owner)
    {
        btnOk = AddButton("OK", 10, mrOk);
        btnOk->SetDefault(true);
        btnNo = AddButton("No", 100, mrNo);
        btnNo->SetCancel(true);
        btnPlain = AddButton("Plain", 190, mrNone);
        edName = new TEdit(this);
        edName->SetParent(this);
        edName->SetBounds(10, 50, 150, 21);
        // Destroyed shows whether OnDestroy ran, so the tests can check that ending a modal show
        // only hides the form.
        OnDestroy = [this](TComponent*) { Destroyed = true; };
        CreateHandle();
    }
    // FreedFlag lets a test see the object being deleted even after the form itself is gone.
    ~TModalTestForm() override
    {
        if (FreedFlag != nullptr)
            *FreedFlag = true;
    }

    // BM_CLICK is sent, not posted, so the click and any modal result it sets happen at once
    // inside the running message loop.
    void Click(TButton* button) const { SendMessageA(button->Handle(), BM_CLICK, 0, 0); }

    TButton* btnOk;
    TButton* btnNo;
    TButton* btnPlain;
    TEdit* edName;
    bool Destroyed = false;
    bool* FreedFlag = nullptr;

private:
    TButton* AddButton(const char* caption, int left, TModalResult result)
    {
        auto* button = new TButton(this);
        button->SetParent(this);
        button->SetBounds(left, 10, 75, 25);
        button->SetText(caption);
        button->SetModalResult(result);
        return button;
    }
};

class ModalTest : public ApplicationTest {
protected:
    ModalTest() : ApplicationTest("Modal tests") {}
    void SetUp() override
    {
        ApplicationTest::SetUp();
        // A second visible top-level window; its enabled state shows whether ShowModal disables
        // the rest of the application.
        Other = new TForm(Application);
        Other->CreateHandle();
        Other->Show();
        Form = new TModalTestForm(Application);
    }

    TForm* Other = nullptr;
    TModalTestForm* Form = nullptr;
};

TEST_F(ModalTest, EndsWithTheResultOfWhatEndedIt)
{
    // Focus goes to the edit first, so the key arrives at a control that is not a button and the
    // form must turn it into a press of its default or cancel button.
    auto pressKey = [](TModalTestForm& form, WPARAM key) {
        form.edName->SetFocus();
        PostMessageA(form.edName->Handle(), WM_KEYDOWN, key, 1);
    };
    const struct {
        const char* Name;
        std::function<void(TModalTestForm&)> Act;
        TModalResult Expected;
    } cases[] = {
        {"button with a result", [](TModalTestForm& form) { form.Click(form.btnNo); }, mrNo},
        {"window closed", [](TModalTestForm& form) { PostMessageA(form.Handle(), WM_CLOSE, 0, 0); }, mrCancel},
        {"result set by a handler", [](TModalTestForm& form) { form.SetModalResult(mrYes); }, mrYes},
        {"Enter presses the default button", [&](TModalTestForm& form) { pressKey(form, VK_RETURN); }, mrOk},
        {"Escape presses the cancel button", [&](TModalTestForm& form) { pressKey(form, VK_ESCAPE); }, mrNo},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        bool otherEnabled = true;
        bool formEnabled = false;
        int plainClicks = 0;
        Form->btnPlain->OnClick = [&](TComponent*) { ++plainClicks; };
        // The script's steps run from the modal loop: the first clicks Plain, which must not end
        // the show; the second samples both enabled states while the show runs and then ends it
        // with the case's action.
        TScript script({
            [&] { Form->Click(Form->btnPlain); },
            [&] {
                otherEnabled = IsWindowEnabled(Other->Handle()) != FALSE;
                formEnabled = IsWindowEnabled(Form->Handle()) != FALSE;
                c.Act(*Form);
            },
        });
        EXPECT_EQ(Form->ShowModal(), c.Expected);
        EXPECT_EQ(plainClicks, 1) << "a button without a result leaves the modal show running";
        EXPECT_FALSE(otherEnabled);
        EXPECT_TRUE(formEnabled);
        // After ShowModal returns, the other window is enabled again and the form is hidden but
        // not destroyed, so the next case reuses the same form.
        EXPECT_TRUE(IsWindowEnabled(Other->Handle()));
        EXPECT_FALSE(Form->Visible());
        EXPECT_FALSE(Form->Destroyed);
    }
}

TEST_F(ModalTest, CloseQueryCanKeepItOpen)
{
    int queries = 0;
    // The first query sets CanClose to false (queries is 1), so WM_CLOSE leaves the form open; the
    // OK click then ends it after a second query that allows closing.
    Form->OnCloseQuery = [&](TComponent*, bool& CanClose) { CanClose = ++queries > 1; };
    TScript script({
        [&] { PostMessageA(Form->Handle(), WM_CLOSE, 0, 0); },
        [&] { Form->Click(Form->btnOk); },
    });
    EXPECT_EQ(Form->ShowModal(), mrOk);
    EXPECT_EQ(queries, 2);
}

TEST_F(ModalTest, AFormFreedOnCloseIsFreedAfterTheCallerReadItsResult)
{
    bool freed = false;
    Form->FreedFlag = &freed;
    Form->OnClose = [](TComponent*, TCloseAction& Action) { Action = caFree; };
    TScript script({[&] { Form->Click(Form->btnOk); }});
    EXPECT_EQ(Form->ShowModal(), mrOk);
    // With caFree the deletion waits: the object still exists when ShowModal returns, so its
    // ModalResult can be read, and it is freed only once more messages are pumped.
    EXPECT_FALSE(freed);
    EXPECT_EQ(Form->ModalResult(), mrOk);
    EXPECT_TRUE(PumpUntil([&] { return freed; }));
}

TEST_F(ModalTest, QuitEndsItAndReachesTheOuterLoop)
{
    // PostQuitMessage from inside the modal loop must end the show with mrCancel and leave WM_QUIT
    // queued, with exit code 3, for the outer loop.
    TScript script({[] { PostQuitMessage(3); }});
    EXPECT_EQ(Form->ShowModal(), mrCancel);
    MSG message;
    ASSERT_TRUE(PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(message.wParam, 3u);
}

TEST_F(ModalTest, AVisibleFormCannotBeShownModally)
{
    Form->Show();
    // The throw comes before anything is disabled, since the other window is still enabled
    // afterwards.
    EXPECT_THROW(Form->ShowModal(), EInvalidOperation);
    EXPECT_TRUE(IsWindowEnabled(Other->Handle()));
}
} // namespace
