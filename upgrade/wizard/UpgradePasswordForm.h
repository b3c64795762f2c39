#pragma once
// The password window: the server protects a file, so the user gives a user name and a
// password. Only its OK button hands them to the engine.

#include <string>

#include "ExtControls.h"
#include "Form.h"
#include "StdControls.h"
#include "WizardEngine.h"

class TupUpgradePasswordForm : public TForm {
    VOKARO_CLASS_NAME(TupUpgradePasswordForm)
public:
    explicit TupUpgradePasswordForm(TComponent* owner);
    ~TupUpgradePasswordForm() override;

    TupWizardEngine* Engine() const { return FEngine; }
    void SetEngine(TupWizardEngine* engine) { FEngine = engine; }

    TLabel* Label1 = nullptr;
    TImage* Image1 = nullptr;
    TPanel* BottomPanel = nullptr;
    TLabel* UsernameLab = nullptr;
    TLabel* PasswordLab = nullptr;
    TEdit* UsernameEdit = nullptr;
    TEdit* PasswordEdit = nullptr;
    TButton* OKBtn = nullptr;
    TButton* CancelBtn = nullptr;

protected:
    void ReadDesign() override;

private:
    void FormClose(TComponent* sender, TCloseAction& action);
    void OKBtnClick(TComponent* sender);

    TupWizardEngine* FEngine = nullptr;
};

// The password window, while it is shown.
extern TupUpgradePasswordForm* PasswordWindow;

// Asks for the credentials of a protected file; true when the user confirmed them, which the
// engine then carries.
bool AskPassword(TupWizardEngine& engine, const std::string& fileName);
