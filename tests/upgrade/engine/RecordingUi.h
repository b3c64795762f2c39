#pragma once
// The engine's windows as a test sees them: every call written down in order, and the user's
// answers given in advance. Texts are "T" and the slot number; the slots that take a name end
// in " %s".

#include <string>
#include <vector>

#include "UpgradeUser.h"

class TRecordingUi : public TUpgradeUser, public IUpgradeEngineUi {
public:
    // Total percentages shown, in order.
    std::vector<int> TotalsShown;

    IUpgradeEngineUi& Windows() override { return *this; }
    std::string UpgradeAsked(const std::string& message) override { return "AskUpgrade " + message; }
    std::string PasswordAsked(const std::string& fileName) override { return "AskPassword " + fileName; }
    // The wizard's question is the wizard's own: its Yes closes the wizard and cancels.
    std::string CancelAsked() override { return "CancelUpgrade"; }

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
    // The user closes the wizard now, or cancels the upgrade the way the wizard's question does.
    void EndWizard();

    TupUpgradeEngine* FEngine = nullptr;
    bool FWizardExists = false;
    bool FWizardVisible = false;
};
