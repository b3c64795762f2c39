/*
 * Gives the upgrade engine its windows by passing each call on to the wizard window or to the free
 * functions that show the question, password and error windows. Each wizard call first checks
 * WizardWindow and does nothing when there is no wizard, so the engine may report progress before
 * the wizard is shown or after it is gone. CloseWindows removes the question window before the
 * wizard window.
 */
#include "UpgradeWindowsUi.h"

#include "MessageBox.h"
#include "UpgradeEngine.h"
#include "UpgradeMessageForm.h"
#include "UpgradePasswordForm.h"
#include "UpgradeWizardForm.h"
#include "UpgraderText.h"

std::string TUpgradeWindowsUi::UpgraderText(int slot)
{
    // The global qualifier is required because the member has the same name; an unqualified call
    // would find the member itself and recurse without end.
    return ::UpgraderText(slot);
}

void TUpgradeWindowsUi::ShowUpgradeWizard(TupUpgradeEngine& engine)
{
    ::ShowUpgradeWizard(engine);
}

bool TUpgradeWindowsUi::WizardExists()
{
    return WizardWindow != nullptr;
}

bool TUpgradeWindowsUi::WizardVisible()
{
    return WizardWindow != nullptr && WizardWindow->Visible();
}

void TUpgradeWindowsUi::ShowFileStart(const std::string& url, int number, int count)
{
    if (WizardWindow != nullptr)
        WizardWindow->ShowFileStart(url, number, count);
}

void TUpgradeWindowsUi::ShowFileSize(double kilobytes)
{
    if (WizardWindow != nullptr)
        WizardWindow->ShowFileSize(kilobytes);
}

void TUpgradeWindowsUi::ShowProgress(int percent, int totalPercent, double rate, int secondsLeft)
{
    if (WizardWindow != nullptr)
        WizardWindow->ShowProgress(percent, totalPercent, rate, secondsLeft);
}

void TUpgradeWindowsUi::ShowFinishedPage()
{
    if (WizardWindow != nullptr)
        WizardWindow->ShowFinishedPage();
}

void TUpgradeWindowsUi::BringWizardToFront()
{
    // Only brings an existing wizard forward; it never creates one.
    if (WizardWindow != nullptr)
        SetForegroundWindow(WizardWindow->Handle());
}

void TUpgradeWindowsUi::CloseWindows()
{
    DestroyQuestionWindow();
    DestroyWizardWindow();
}

bool TUpgradeWindowsUi::AskUpgrade(const std::string& message)
{
    return ::AskUpgrade(message);
}

bool TUpgradeWindowsUi::AskPassword(TupUpgradeEngine& engine, const std::string& fileName)
{
    return ::AskPassword(engine, fileName);
}

void TUpgradeWindowsUi::ShowUpgradeError(const std::string& text)
{
    ::ShowUpgradeError(text);
}

bool TUpgradeWindowsUi::AskLostFile(const std::string& text, const std::string& caption)
{
    // Any answer other than Yes gives false, which stops the upgrade at the lost file.
    return ShowMessageBox(text, caption, MB_YESNO | MB_ICONWARNING) == IDYES;
}
