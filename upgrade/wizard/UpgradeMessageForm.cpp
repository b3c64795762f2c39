/*
 * Shows the upgrade question as a modal window that is created once and reused while it lives.
 * AskUpgrade fills the label, caption and buttons with texts of the selected language, fits the
 * window's height to the text and returns true only for the Yes result. The global QuestionWindow
 * points to the live window. The close handler and the destructor clear it, so the next question
 * builds a fresh window.
 */
#include "UpgradeMessageForm.h"

#include "Application.h"
#include "FormLoader.h"
#include "PromptLayout.h"
#include "UpgraderText.h"

TupUpgradeMessageForm* QuestionWindow = nullptr;

namespace {
// The question's right margin: the label ends this far from the window's right edge.
constexpr int TextRightMargin = 11;

// A program that has not given itself a title is named by the placeholder text.
std::string QuestionTitle()
{
    const std::string title = ApplicationTitle();
    const std::string marker = ResourceText(UntitledMarkerTextId);
    // A title that contains the untitled marker counts as none. An empty marker is skipped,
    // because every string would contain it.
    if (title.empty() || (!marker.empty() && title.find(marker) != std::string::npos))
        return ResourceText(AppTitleTextId);
    return title;
}
} // namespace

TupUpgradeMessageForm::TupUpgradeMessageForm(TComponent* owner) : TForm(owner)
{
    BindEvent("FormClose", &TupUpgradeMessageForm::FormClose);
    BindEvent("FormShow", &TupUpgradeMessageForm::FormShow);
    BindComponent("Label1", Label1);
    BindComponent("Icon", Icon);
    BindComponent("BottomPanel", BottomPanel);
    BindComponent("YesBtn", YesBtn);
    BindComponent("LaterBtn", LaterBtn);
}

TupUpgradeMessageForm::~TupUpgradeMessageForm()
{
    // Clearing the global first keeps AskUpgrade from reusing a deleted window.
    if (QuestionWindow == this)
        QuestionWindow = nullptr;
    DestroyHandle();
}

void TupUpgradeMessageForm::ReadDesign()
{
    LoadFormDesignResource(*this, "TUPUPGRADEMESSAGEFORM");
}

void TupUpgradeMessageForm::FormShow(TComponent*)
{
    SetStayOnTop(true);
}

void TupUpgradeMessageForm::FormClose(TComponent*, TCloseAction& action)
{
    // With caFree the window is freed after closing, so the global is cleared here and the next
    // question creates a new window.
    action = caFree;
    if (QuestionWindow == this)
        QuestionWindow = nullptr;
}

bool AskUpgrade(const std::string& message)
{
    const std::string title = QuestionTitle();
    if (QuestionWindow == nullptr) {
        QuestionWindow = new TupUpgradeMessageForm(Application);
        QuestionWindow->CreateHandle();
    }
    TupUpgradeMessageForm& window = *QuestionWindow;
    // An empty message stays empty; otherwise line breaks set it apart within the question text.
    const std::string offer = message.empty() ? message : "\n" + message + "\n";
    TLabel& text = *window.Label1;
    // The label's width is set to end TextRightMargin from the window's right edge before the text
    // goes in and the height is fitted.
    text.SetBounds(text.Left(), text.Top(), window.Width() - text.Left() - TextRightMargin, text.Height());
    text.SetText(UpgraderTextFmt(usUpgradeQuestion, title, offer));
    window.SetCaption(UpgraderText(usWizardCaption));
    window.YesBtn->SetText(UpgraderText(usYesButton));
    window.LaterBtn->SetText(UpgraderText(usLaterButton));
    FitPromptHeight(window, text, *window.BottomPanel);
    // Any result other than mrYes, including closing the window, counts as a no.
    return window.ShowModal() == mrYes;
}

void DestroyQuestionWindow()
{
    delete QuestionWindow;
}
