#pragma once
// What the upgrade engine asks of its windows: the progress wizard, the question, password and
// message boxes, and the texts of the language table its Wizard selected. The engine shows a
// message only when its member is in ShowMessages, and uses the wizard only when Wizard.Enabled.

#include <string>

#include "UpgradeEngineTypes.h"

class TupUpgradeEngine;

class IUpgradeEngineUi {
public:
    virtual ~IUpgradeEngineUi() = default;

    // The text of a slot of the selected table; empty when there is none.
    virtual std::string UpgraderText(int slot) = 0;

    // Creates, fills and shows (or keeps hidden, after WizardWndVisible) the wizard window.
    virtual void ShowUpgradeWizard(TupUpgradeEngine& engine) = 0;
    virtual bool WizardExists() = 0;
    virtual bool WizardVisible() = 0;
    virtual void ShowFileStart(const std::string& url, int number, int count) = 0;
    virtual void ShowFileSize(double kilobytes) = 0;
    virtual void ShowProgress(int percent, int totalPercent, double rate, int secondsLeft) = 0;
    virtual void ShowFinishedPage() = 0;
    virtual void BringWizardToFront() = 0;
    // Closes and destroys the question and wizard windows that exist.
    virtual void CloseWindows() = 0;

    // The upgrade question with the offer's message; true for Yes.
    virtual bool AskUpgrade(const std::string& message) = 0;
    // The password question for the file; stores what the user confirms in the engine's
    // HTTPUsername and HTTPPassword and answers true, false otherwise.
    virtual bool AskPassword(TupUpgradeEngine& engine, const std::string& fileName) = 0;
    // An error box captioned with slot 0.
    virtual void ShowUpgradeError(const std::string& text) = 0;
    // A Yes/No question with the warning icon; true for Yes.
    virtual bool AskLostFile(const std::string& text, const std::string& caption) = 0;
};
