/*
 * Records the engine's windows: each call appends a string to Calls, and answers come from the
 * preset fields. ShowUpgradeWizard keeps the engine and the wizard's visibility, so that later
 * progress, finishing or bringing it forward can close the wizard and, unless the user closes it,
 * cancel through that engine.
 */
#include "RecordingUi.h"

#include <cstdio>

#include "UpgradeEngine.h"

// Slot 28 gives "T28 %s", which LostFileAsked fills with the file's name.
std::string TRecordingUi::UpgraderText(int slot)
{
    return "T" + std::to_string(slot) + (slot == 26 || slot == 28 ? " %s" : "");
}

void TRecordingUi::ShowUpgradeWizard(TupUpgradeEngine& engine)
{
    FEngine = &engine;
    FWizardExists = true;
    FWizardVisible = engine.WizardWndVisible;
    Calls.push_back(FWizardVisible ? "ShowUpgradeWizard visible" : "ShowUpgradeWizard hidden");
}

void TRecordingUi::ShowFileStart(const std::string& url, int number, int count)
{
    Calls.push_back("ShowFileStart " + url.substr(url.rfind('/') + 1) + " " + std::to_string(number) + "/"
                    + std::to_string(count));
}

void TRecordingUi::ShowFileSize(double kilobytes)
{
    char text[64];
    snprintf(text, sizeof text, "ShowFileSize %.1f", kilobytes);
    Calls.push_back(text);
}

void TRecordingUi::ShowProgress(int, int totalPercent, double, int)
{
    TotalsShown.push_back(totalPercent);
    // EndWizard clears FWizardExists, so only the first progress report cancels.
    if (WizardEnd == TWizardEnd::CancelsWhileDownloading && FWizardExists)
        EndWizard();
}

void TRecordingUi::ShowFinishedPage()
{
    Calls.push_back("ShowFinishedPage");
    // A hidden wizard counts down from 0 here: it closes at its first tick.
    if (!FWizardVisible)
        FWizardExists = false;
}

void TRecordingUi::BringWizardToFront()
{
    // The engine waits for the shown wizard.
    EndWizard();
}

void TRecordingUi::EndWizard()
{
    FWizardExists = false;
    Calls.push_back("WizardClosed");
    // FEngine was set by ShowUpgradeWizard; the cancel question is recorded, then the upgrade is
    // cancelled.
    if (WizardEnd != TWizardEnd::Closes) {
        Calls.push_back(CancelAsked());
        FEngine->CancelUpgrade();
    }
}

void TRecordingUi::CloseWindows()
{
    // Only a wizard that still exists is recorded as closed by the engine.
    if (FWizardExists)
        Calls.push_back("CloseWindows");
    FWizardExists = false;
}

bool TRecordingUi::AskUpgrade(const std::string& message)
{
    Calls.push_back(UpgradeAsked(message));
    return UpgradeAnswer;
}

bool TRecordingUi::AskPassword(TupUpgradeEngine& engine, const std::string& fileName)
{
    Calls.push_back(PasswordAsked(fileName));
    if (PasswordAnswer) {
        engine.HTTPUsername = PasswordUser;
        engine.HTTPPassword = PasswordPassword;
    }
    return PasswordAnswer;
}

void TRecordingUi::ShowUpgradeError(const std::string& text)
{
    Calls.push_back("ShowUpgradeError " + text);
}

bool TRecordingUi::AskLostFile(const std::string& text, const std::string& caption)
{
    Calls.push_back("AskLostFile " + text + " | " + caption);
    return LostFileAnswer;
}
