#pragma once
// The upgrade engine's windows: the progress wizard, the upgrade question, the password window
// and the message boxes, with the texts of the language the engine's Wizard selected.

#include "UpgradeEngineUi.h"

class TUpgradeWindowsUi : public IUpgradeEngineUi {
public:
    std::string UpgraderText(int slot) override;
    void ShowUpgradeWizard(TupUpgradeEngine& engine) override;
    bool WizardExists() override;
    bool WizardVisible() override;
    void ShowFileStart(const std::string& url, int number, int count) override;
    void ShowFileSize(double kilobytes) override;
    void ShowProgress(int percent, int totalPercent, double rate, int secondsLeft) override;
    void ShowFinishedPage() override;
    void BringWizardToFront() override;
    void CloseWindows() override;
    bool AskUpgrade(const std::string& message) override;
    bool AskPassword(TupUpgradeEngine& engine, const std::string& fileName) override;
    void ShowUpgradeError(const std::string& text) override;
    bool AskLostFile(const std::string& text, const std::string& caption) override;
};
