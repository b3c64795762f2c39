// The upgrade question, the password window and the error box, answered through real
// window messages while they are shown.

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "BoxAnswer.h"
#include "CaptionWidth.h"
#include "ScreenPixels.h"
#include "TestEngine.h"
#include "UiTestSupport.h"
#include "UpgradeMessageForm.h"
#include "UpgradePasswordForm.h"
#include "UpgraderText.h"

namespace {
// SendMessage returns only after the button has processed the click, so the click's effect is in
// place before the script's next step.
void Click(const TButton* button)
{
    SendMessageA(button->Handle(), BM_CLICK, 0, 0);
}

// Posted rather than sent, so the key arrives through the message loop like a real key press;
// focus is set first so that control is the one with focus when the key is handled.
void PressKey(const TControl* control, WPARAM key)
{
    SetFocus(control->Handle());
    PostMessageA(control->Handle(), WM_KEYDOWN, key, 1);
}

// Each byte goes in as its own WM_CHAR, as typing would insert it; the unsigned char cast keeps
// bytes above 127 from becoming negative WPARAM values.
void Type(const TControl* control, const std::string& text)
{
    for (const char c : text)
        SendMessageA(control->Handle(), WM_CHAR, static_cast<unsigned char>(c), 1);
}

// The icon of a prompt window, at 7, 5 as designed, drawn as the window draws it.
std::string IconDifference(const TForm& form, const char* iconName)
{
    // Loaded at 32 by 32 from the test executable's resources and drawn on the button-face colour
    // as the expected background.
    auto* icon = static_cast<HICON>(LoadImageA(GetModuleHandleA(nullptr), iconName, IMAGE_ICON, 32, 32, 0));
    const TPixels expected = IconPixels(icon, 32, GetSysColor(COLOR_BTNFACE));
    DestroyIcon(icon);
    // The capture is cut to the 32-pixel square at 7, 5 and compared within the default tolerance;
    // an empty string means the icon matches.
    return PixelDifference(CaptureClient(form.Handle()).Part(7, 5, 32, 32), expected);
}

class PromptFormsTest : public ApplicationTest {
protected:
    PromptFormsTest() : ApplicationTest("Prompt tests") {}
    void SetUp() override
    {
        ApplicationTest::SetUp();
        // Every expected text in these tests is the English one, so the language is fixed before
        // each test.
        Engine.Wizard.SetLanguage(wlEnglish);
    }
    void TearDown() override
    {
        // Lets messages a test left posted be handled before the application is torn down.
        PumpFor(50);
        ApplicationTest::TearDown();
    }

    TTestEngine Engine;
};

// Each case acts on the modal question from inside its loop; only the Yes button and Enter should
// answer true, and QuestionWindow should be cleared however the window went away, including when
// DestroyQuestionWindow removed it.
TEST_F(PromptFormsTest, TheQuestionAnswersTrueOnlyForItsYesButton)
{
    const struct {
        const char* Name;
        std::function<void(TupUpgradeMessageForm&)> Act;
        bool Expected;
    } cases[] = {
        {"Yes button", [](TupUpgradeMessageForm& form) { Click(form.YesBtn); }, true},
        {"Enter", [](TupUpgradeMessageForm& form) { PressKey(form.YesBtn, VK_RETURN); }, true},
        {"Later button", [](TupUpgradeMessageForm& form) { Click(form.LaterBtn); }, false},
        {"Escape", [](TupUpgradeMessageForm& form) { PressKey(form.YesBtn, VK_ESCAPE); }, false},
        {"window closed", [](TupUpgradeMessageForm& form) { PostMessageA(form.Handle(), WM_CLOSE, 0, 0); }, false},
        {"destroyed by the engine", [](TupUpgradeMessageForm&) { DestroyQuestionWindow(); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The scripted step acts on the window while AskUpgrade is still inside its modal loop.
        TScript script({[&] { c.Act(*QuestionWindow); }});
        EXPECT_EQ(AskUpgrade("Skins"), c.Expected);
        EXPECT_EQ(QuestionWindow, nullptr);
    }
}

// The message paragraph appears only when it is not empty, and an empty title falls back to the
// "<AppTitle>" text; each shown question should also be topmost and sized to its label.
TEST_F(PromptFormsTest, TheQuestionNamesTheApplicationAndTheOffer)
{
    const struct {
        const char* Title;
        const char* Message;
        const char* Text;
    } cases[] = {
        {"Prompt tests", "Skins and a quicker start",
         "A newer version of Prompt tests was released.\n\nSkins and a quicker start\n\nDo you want to update "
         "your version with the latest one?"},
        {"Prompt tests", "",
         "A newer version of Prompt tests was released.\n\nDo you want to update your version with the latest one?"},
        {"", "", "A newer version of <AppTitle> was released.\n\nDo you want to update your version with the latest one?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        Application->SetTitle(c.Title);
        TupUpgradeMessageForm* shown = nullptr;
        bool topmost = false;
        int expectedHeight = 0;
        std::string iconDifference = "not captured";
        // The steps run in order: read the window's state, capture its icon before anything is
        // clicked, then check the texts and dismiss it with Later.
        TScript script({
            [&] {
                shown = QuestionWindow;
                topmost = (GetWindowLongA(shown->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
                // The client should end 45 pixels below the label; for example, a label at top 10
                // with height 78 gives an expected client height of 133.
                expectedHeight = shown->Label1->Top() + shown->Label1->Height() + 45;
            },
            [&] { iconDifference = IconDifference(*shown, "UPQUESTIONICON"); },
            [&] {
                EXPECT_EQ(shown->Label1->Text(), c.Text);
                // The label is expected to take the form's width less 45 + 11 = 56 pixels.
                EXPECT_EQ(shown->Label1->Width(), shown->Width() - 45 - 11);
                EXPECT_EQ(shown->ClientHeight(), expectedHeight);
                EXPECT_GT(shown->Label1->Height(), 3 * 13) << "the label grows downwards with its lines";
                EXPECT_EQ(shown->Caption(), "Application update wizard");
                EXPECT_EQ(shown->YesBtn->Text(), "&Yes");
                EXPECT_EQ(shown->LaterBtn->Text(), "&Later");
                Click(shown->LaterBtn);
            },
        });
        // Later answers false; the topmost flag and the icon difference were recorded during the
        // modal call and are checked only after it returns.
        EXPECT_FALSE(AskUpgrade(c.Message));
        EXPECT_TRUE(topmost);
        EXPECT_EQ(iconDifference, "");
    }
    // A title carrying the untitled marker should not be shown as the application's name; the
    // question should use the same "<AppTitle>" fallback as an empty title.
    Application->SetTitle(("Client " + ResourceText(UntitledMarkerTextId)).c_str());
    const std::string text = "A newer version of <AppTitle> was released.";
    std::string shownText;
    TScript script({
        [&] { shownText = QuestionWindow->Label1->Text(); },
        [] { Click(QuestionWindow->YesBtn); },
    });
    EXPECT_TRUE(AskUpgrade(""));
    EXPECT_EQ(shownText.substr(0, text.size()), text) << "a title carrying the untitled marker";
}

// With 200 lines the label is far taller than the work area; the Yes button's screen rectangle,
// taken while the question is shown, must still lie vertically within the work area.
TEST_F(PromptFormsTest, AnOfferTallerThanTheScreenLeavesTheButtonsOnIt)
{
    std::string message;
    for (int line = 1; line <= 200; ++line)
        message += "Line " + std::to_string(line) + " of a message from the server\n";
    RECT shown = {};
    RECT workArea = {};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &workArea, 0);
    TScript script({
        [&] { GetWindowRect(QuestionWindow->YesBtn->Handle(), &shown); },
        [] { Click(QuestionWindow->YesBtn); },
    });
    EXPECT_TRUE(AskUpgrade(message));
    EXPECT_GE(shown.top, workArea.top);
    EXPECT_LE(shown.bottom, workArea.bottom);
}

// The form is expected to prefill the user name from Engine.Login but leave the password edit
// empty with '*' masking; after both edits are overwritten, OK should copy them back into
// Engine.Login.
TEST_F(PromptFormsTest, ThePasswordWindowHandsOverWhatWasTyped)
{
    Engine.Login.HTTPUsername = "alice";
    Engine.Login.HTTPPassword = "old";
    std::string label;
    std::string shownUser;
    std::string shownPassword = "not read";
    char passwordChar = 0;
    std::string iconDifference = "not captured";
    bool fits = false;
    TScript script({
        [&] {
            TupUpgradePasswordForm& form = *PasswordWindow;
            label = form.Label1->Text();
            shownUser = form.UsernameEdit->Text();
            shownPassword = form.PasswordEdit->Text();
            passwordChar = static_cast<char>(SendMessageA(form.PasswordEdit->Handle(), EM_GETPASSWORDCHAR, 0, 0));
            // The client should end 98 pixels below the label.
            fits = form.ClientHeight() == form.Label1->Top() + form.Label1->Height() + 98;
            EXPECT_EQ(form.Caption(), "Enter password");
            EXPECT_EQ(form.UsernameLab->Text(), "User Name");
            EXPECT_EQ(form.PasswordLab->Text(), "Password");
            EXPECT_EQ(form.OKBtn->Text(), "&OK");
            EXPECT_EQ(form.CancelBtn->Text(), "&Cancel");
        },
        [&] { iconDifference = IconDifference(*PasswordWindow, "UPPASSWORDICON"); },
        [&] {
            TupUpgradePasswordForm& form = *PasswordWindow;
            // Selects the whole prefilled name so the typed text replaces it instead of being
            // appended.
            SendMessageA(form.UsernameEdit->Handle(), EM_SETSEL, 0, -1);
            Type(form.UsernameEdit, "bob");
            Type(form.PasswordEdit, "s3cr3t");
            Click(form.OKBtn);
        },
    });
    EXPECT_TRUE(AskPassword(Engine, "setup.exe"));
    EXPECT_EQ(label, "Access to remote file \"setup.exe\" is password protected.\n\nPlease enter your username and "
                     "password (received after registration) to continue software upgrade.");
    EXPECT_EQ(shownUser, "alice");
    EXPECT_EQ(shownPassword, "");
    EXPECT_EQ(passwordChar, '*');
    EXPECT_TRUE(fits);
    EXPECT_EQ(iconDifference, "");
    EXPECT_EQ(Engine.Login.HTTPUsername, "bob");
    EXPECT_EQ(Engine.Login.HTTPPassword, "s3cr3t");
    EXPECT_EQ(PasswordWindow, nullptr);
}

// Each case changes both edits, then closes without OK; the call should return false and
// Engine.Login should keep its earlier values.
TEST_F(PromptFormsTest, ThePasswordWindowClosedAnyOtherWayChangesNothing)
{
    const struct {
        const char* Name;
        std::function<void(TupUpgradePasswordForm&)> Act;
    } cases[] = {
        {"Cancel button", [](TupUpgradePasswordForm& form) { Click(form.CancelBtn); }},
        {"Escape", [](TupUpgradePasswordForm& form) { PressKey(form.PasswordEdit, VK_ESCAPE); }},
        {"window closed", [](TupUpgradePasswordForm& form) { PostMessageA(form.Handle(), WM_CLOSE, 0, 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Engine.Login.HTTPUsername = "alice";
        Engine.Login.HTTPPassword = "old";
        TScript script({
            [&] {
                // Both edits then hold text that differs from Engine.Login, so any copy on close
                // would show in the checks below.
                Type(PasswordWindow->UsernameEdit, "-typed");
                Type(PasswordWindow->PasswordEdit, "typed");
            },
            [&] { c.Act(*PasswordWindow); },
        });
        EXPECT_FALSE(AskPassword(Engine, "setup.exe"));
        EXPECT_EQ(Engine.Login.HTTPUsername, "alice");
        EXPECT_EQ(Engine.Login.HTTPPassword, "old");
        EXPECT_EQ(PasswordWindow, nullptr);
    }
}

// Destroying the engine while its password window is shown should end the modal call with false
// and clear PasswordWindow.
TEST_F(PromptFormsTest, AnEngineThatGoesTakesItsPasswordWindowWithIt)
{
    auto engine = std::make_unique<TTestEngine>();
    TScript script({[&] { engine.reset(); }});
    EXPECT_FALSE(AskPassword(*engine, "setup.exe"));
    EXPECT_EQ(PasswordWindow, nullptr);
}

// Each language's labels and buttons in the prompts' designed places, measured with the fonts
// Wine gives for the design's: the user and password labels end before their edits, the
// buttons keep a margin around their captions.
TEST_F(PromptFormsTest, EveryLanguagesTextsFitThePrompts)
{
    // A button's caption must leave 8 pixels of its width free, so a 75-pixel button takes
    // captions up to 67 pixels; a label must end by the left edge of its edit.
    constexpr int ButtonMargin = 8;
    // The forms only get handles and are never shown, so CaptionWidth can use each control's font
    // without entering any modal loop.
    auto* question = new TupUpgradeMessageForm(Application);
    question->CreateHandle();
    auto* password = new TupUpgradePasswordForm(Application);
    password->CreateHandle();
    const struct {
        TControl* Control;
        int Slot;
        int Room;
    } places[] = {
        {question->YesBtn, usYesButton, question->YesBtn->Width() - ButtonMargin},
        {question->LaterBtn, usLaterButton, question->LaterBtn->Width() - ButtonMargin},
        {password->UsernameLab, usUserNameLabel, password->UsernameEdit->Left() - password->UsernameLab->Left()},
        {password->PasswordLab, usPasswordLabel, password->PasswordEdit->Left() - password->PasswordLab->Left()},
        {password->OKBtn, usOKButton, password->OKBtn->Width() - ButtonMargin},
        {password->CancelBtn, usCancelButton, password->CancelBtn->Width() - ButtonMargin},
    };
    // Each language is selected through the engine's wizard, so UpgraderText reads that language's
    // block.
    for (int index = wlEnglish; index < UpgradeLanguageCount; ++index) {
        Engine.Wizard.SetLanguage(static_cast<TupUpgradeLanguage>(index));
        SCOPED_TRACE(LanguageBase());
        for (const auto& place : places) {
            // The real slot text is set on the control, so the measurement uses the control's font
            // and drops the accelerator as the drawn caption does.
            place.Control->SetText(UpgraderText(place.Slot));
            EXPECT_LE(CaptionWidth(place.Control), place.Room) << place.Control->Text();
        }
    }
    delete question;
    delete password;
}

// ShowUpgradeError takes either a slot id or an already formatted string; either way the box is
// answered with OK from inside its own loop, and its text and caption are checked.
TEST_F(PromptFormsTest, TheErrorBoxShowsATextOrASlot)
{
    const struct {
        std::function<void()> Show;
        std::string Text;
    } cases[] = {
        {[] { ShowUpgradeError(usNoInfoFile); },
         "File which contains upgrade information was not found on developer's site."},
        {[] { ShowUpgradeError(UpgraderTextFmt(usHostUnreachable, "http://127.0.0.1'")); },
         "Host http://127.0.0.1' unreachable.\r\rPlease check your Internet connection and\rtry to upgrade this "
         "software again later."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        // Created before the box is shown, so its timer is already running when ShowUpgradeError
        // enters the box's modal loop.
        TBoxAnswer answer(IDOK);
        c.Show();
        // Exactly one answer: once a box has been answered, BoxAnswer does not press it again.
        EXPECT_EQ(answer.Answered(), 1);
        EXPECT_EQ(answer.Text, c.Text);
        EXPECT_EQ(answer.Caption, "Application update wizard");
    }
}
} // namespace
