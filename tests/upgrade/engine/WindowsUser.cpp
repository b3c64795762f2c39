#include "WindowsUser.h"

#include <commctrl.h>

#include "Exceptions.h"
#include "ShownWindows.h"
#include "UpgraderText.h"

namespace {
// The label of the question and password windows, where their designs put it.
std::string PromptText(HWND window)
{
    return WindowText(ChildWindowFromPointEx(window, POINT{46, 6}, CWP_SKIPINVISIBLE));
}

void Type(HWND edit, const std::string& text)
{
    SendMessageA(edit, EM_SETSEL, 0, -1);
    for (const char c : text)
        SendMessageA(edit, WM_CHAR, static_cast<unsigned char>(c), 1);
}

void Click(HWND button)
{
    SendMessageA(button, BM_CLICK, 0, 0);
}

// Which of the platform's icons a message box shows.
std::string BoxIcon(HWND box)
{
    const HWND shown = ChildWithStyle(box, "Static", SS_ICON);
    const auto icon = reinterpret_cast<HICON>(SendMessageA(shown, STM_GETICON, 0, 0));
    const struct {
        LPCSTR Id;
        const char* Name;
    } icons[] = {{IDI_HAND, "error"}, {IDI_EXCLAMATION, "warning"}, {IDI_QUESTION, "question"}};
    for (const auto& known : icons)
        if (icon != nullptr && icon == LoadIconA(nullptr, known.Id))
            return known.Name;
    return "no icon";
}
} // namespace

TWindowsUser::TWindowsUser() : FTimer(nullptr)
{
    FTimer.SetInterval(20);
    FTimer.OnTimer = [this](TComponent*) { Look(); };
}

std::string TWindowsUser::UpgradeAsked(const std::string& message)
{
    const std::string shownMessage = message.empty() ? "" : "\n" + message + "\n";
    return "AskUpgrade " + Format(Text(usUpgradeQuestion).c_str(), ApplicationTitle().c_str(), shownMessage.c_str());
}

std::string TWindowsUser::PasswordAsked(const std::string& fileName)
{
    return "AskPassword " + Format(Text(usPasswordRequest).c_str(), fileName.c_str());
}

std::string TWindowsUser::CancelAsked()
{
    return "AskCancel " + Text(usAbortQuestion) + " | " + ApplicationTitle();
}

void TWindowsUser::Look()
{
    // The wizard stands behind the boxes it may wait for: seen at every look.
    WatchWizard();
    const HWND box = ShownMessageBox();
    const HWND question = ShownWindow("TupUpgradeMessageForm");
    const HWND password = ShownWindow("TupUpgradePasswordForm");
    if (box != nullptr && box != FAnswered)
        AnswerBox(box);
    else if (question != nullptr && question != FAnswered)
        AnswerQuestion(question);
    else if (password != nullptr && password != FAnswered)
        AnswerPassword(password);
}

// Written down by its buttons and icon: an error box with OK, the lost-file question with the
// warning icon, the wizard's question with the question icon; anything else as it stands.
void TWindowsUser::AnswerBox(HWND box)
{
    FAnswered = box;
    const std::string text = MessageBoxText(box);
    const std::string caption = WindowText(box);
    const std::string icon = BoxIcon(box);
    const bool yesNo = GetDlgItem(box, IDYES) != nullptr && GetDlgItem(box, IDNO) != nullptr;
    int button = IDOK;
    if (!yesNo && icon == "error" && caption == Text(usWizardCaption)) {
        Calls.push_back("ShowUpgradeError " + text);
    } else if (yesNo && icon == "warning") {
        Calls.push_back("AskLostFile " + text + " | " + caption);
        button = LostFileAnswer ? IDYES : IDNO;
    } else if (yesNo && icon == "question") {
        Calls.push_back("AskCancel " + text + " | " + caption);
        button = WizardEnd != TWizardEnd::Closes ? IDYES : IDNO;
    } else {
        Calls.push_back("Box (" + icon + ") " + text + " | " + caption);
        button = yesNo ? IDNO : IDOK;
    }
    Click(GetDlgItem(box, button));
}

void TWindowsUser::AnswerQuestion(HWND window)
{
    FAnswered = window;
    Calls.push_back("AskUpgrade " + PromptText(window));
    Press(window, UpgradeAnswer ? usYesButton : usLaterButton);
}

void TWindowsUser::AnswerPassword(HWND window)
{
    FAnswered = window;
    Calls.push_back("AskPassword " + PromptText(window));
    if (!PasswordAnswer) {
        Press(window, usCancelButton);
        return;
    }
    Type(ChildWithStyle(window, "Edit", ES_PASSWORD, true), PasswordUser);
    Type(ChildWithStyle(window, "Edit", ES_PASSWORD), PasswordPassword);
    Press(window, usOKButton);
}

// The wizard is closed by its finish button, or by its title bar's close button or its Cancel
// button (once the first file's progress shows) when the user cancels; one that goes otherwise
// was closed by the engine.
void TWindowsUser::WatchWizard()
{
    const HWND wizard = ShownWindow("TupUpgradeWizardForm");
    if (wizard == nullptr) {
        if (FWizard != nullptr && !FWizardEnded)
            Calls.push_back("CloseWindows");
        FWizard = nullptr;
        return;
    }
    if (wizard != FWizard) {
        FWizard = wizard;
        FWizardEnded = false;
    }
    if (FWizardEnded)
        return;
    if (WizardEnd == TWizardEnd::CancelsWhileDownloading) {
        const HWND progress = ChildWithStyle(wizard, "msctls_progress32", 0);
        if (SendMessageA(progress, PBM_GETPOS, 0, 0) == 0)
            return;
        FWizardEnded = true;
        Calls.push_back("WizardClosed");
        Press(wizard, usCancelButton);
        return;
    }
    const HWND finish = ChildWithText(wizard, "Button", Text(usOKButton));
    if (finish == nullptr || !IsWindowEnabled(finish))
        return;
    FWizardEnded = true;
    Calls.push_back("WizardClosed");
    if (WizardEnd == TWizardEnd::Closes)
        Click(finish);
    else
        PostMessageA(wizard, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void TWindowsUser::Press(HWND window, int slot)
{
    const HWND button = ChildWithText(window, "Button", Text(slot));
    if (button != nullptr) {
        Click(button);
        return;
    }
    // Written down, and the window closed, so that the test fails instead of waiting for ever.
    Calls.push_back("No button " + Text(slot));
    PostMessageA(window, WM_CLOSE, 0, 0);
}
