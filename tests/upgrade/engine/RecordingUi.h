#pragma once
// The engine's windows as a test sees them: every call written down in order, and the user's
// answers given in advance. Texts are "T" and the slot number; the slots that take a name end
// in " %s".

#include <string>
#include <vector>

#include "UpgradeEngineUi.h"

class TRecordingUi : public IUpgradeEngineUi {
public:
    // How the wizard ends once its finished page is shown and the engine waits for it.
    enum class TWizardEnd { Closes, UserCancels };

    std::vector<std::string> Calls;
    // Total percentages shown, in order.
    std::vector<int> TotalsShown;
    bool UpgradeAnswer = true;
    bool LostFileAnswer = false;
    bool PasswordAnswer = false;
    std::string PasswordUser;
    std::string PasswordPassword;
    TWizardEnd WizardEnd = TWizardEnd::Closes;

    std::string UpgraderText(int slot) override;
    void ShowUpgradeWizard(TupUpgradeEngine& engine) override;
    bool WizardExists() override { return FWizardExists; }
    bool WizardVisible() override { return FWizardExists && FWizardVisible; }
    void ShowFileStart(const std::string& url, int number, int count) override;
    void ShowFileSize(double kilobytes) override;
    void ShowProgress(int percent, int totalPercent, double rate, int secondsLeft) override;
    void ShowFinishedPage() override;
    void BringWizardToFront() override;
    // Written down only when it closes a window.
    void CloseWindows() override;
    bool AskUpgrade(const std::string& message) override;
    bool AskPassword(TupUpgradeEngine& engine, const std::string& fileName) override;
    void ShowUpgradeError(const std::string& text) override;
    bool AskLostFile(const std::string& text, const std::string& caption) override;

private:
    TupUpgradeEngine* FEngine = nullptr;
    bool FWizardExists = false;
    bool FWizardVisible = false;
};
