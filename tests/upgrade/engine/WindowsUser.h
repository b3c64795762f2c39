#pragma once
// The engine's real windows, and a user who answers them through window messages: every 20 ms,
// from whatever message loop runs, the user looks for a shown message box, question, password
// window or finished wizard of this thread, writes down what it shows and presses the button
// the test chose.

#include <windows.h>

#include "Timer.h"
#include "UpgradeUser.h"
#include "UpgradeWindowsUi.h"

class TWindowsUser : public TUpgradeUser {
public:
    TWindowsUser();

    IUpgradeEngineUi& Windows() override { return FWindows; }
    std::string UpgradeAsked(const std::string& message) override;
    std::string PasswordAsked(const std::string& fileName) override;
    std::string CancelAsked() override;

private:
    void Look();
    void AnswerBox(HWND box);
    void AnswerQuestion(HWND window);
    void AnswerPassword(HWND window);
    void WatchWizard();
    // Presses the button of the window that shows the slot's text.
    void Press(HWND window, int slot);

    TUpgradeWindowsUi FWindows;
    // The last window answered: it may still be shown a moment after its answer.
    HWND FAnswered = nullptr;
    HWND FWizard = nullptr;
    bool FWizardEnded = false;
    TTimer FTimer;
};
