/*
 * Asks for a protected file's user name and password in a modal window that is created once and
 * reused while it lives. AskPassword binds the window to the engine, prefills the user name from
 * the engine's credentials, empties the password field and fits the height to the request text.
 * Only the OK button's handler writes both fields into the engine's credentials. Closing unbinds
 * the engine and lets the window be freed.
 */
#include "UpgradePasswordForm.h"

#include "Application.h"
#include "FormLoader.h"
#include "LoginComponent.h"
#include "PromptLayout.h"
#include "UpgraderText.h"

TupUpgradePasswordForm* PasswordWindow = nullptr;

TupUpgradePasswordForm::TupUpgradePasswordForm(TComponent* owner) : TForm(owner)
{
    BindEvent("FormClose", &TupUpgradePasswordForm::FormClose);
    BindEvent("OKBtnClick", &TupUpgradePasswordForm::OKBtnClick);
    BindComponent("Label1", Label1);
    BindComponent("Image1", Image1);
    BindComponent("BottomPanel", BottomPanel);
    BindComponent("UsernameLab", UsernameLab);
    BindComponent("PasswordLab", PasswordLab);
    BindComponent("UsernameEdit", UsernameEdit);
    BindComponent("PasswordEdit", PasswordEdit);
    BindComponent("OKBtn", OKBtn);
    BindComponent("CancelBtn", CancelBtn);
}

TupUpgradePasswordForm::~TupUpgradePasswordForm()
{
    if (PasswordWindow == this)
        PasswordWindow = nullptr;
    DestroyHandle();
}

void TupUpgradePasswordForm::ReadDesign()
{
    LoadFormDesignResource(*this, "TUPUPGRADEPASSWORDFORM");
}

void TupUpgradePasswordForm::OKBtnClick(TComponent*)
{
    // Once the window is closed it has no engine, so a click then changes nothing.
    if (FEngine == nullptr)
        return;
    TupLoginComponent& credentials = FEngine->Credentials();
    credentials.HTTPUsername = UsernameEdit->Text();
    credentials.HTTPPassword = PasswordEdit->Text();
}

void TupUpgradePasswordForm::FormClose(TComponent*, TCloseAction& action)
{
    action = caFree;
    FEngine = nullptr;
    // Clearing the global lets the next request build a new window in place of the freed one.
    if (PasswordWindow == this)
        PasswordWindow = nullptr;
}

bool AskPassword(TupWizardEngine& engine, const std::string& fileName)
{
    if (PasswordWindow == nullptr) {
        PasswordWindow = new TupUpgradePasswordForm(Application);
        PasswordWindow->CreateHandle();
    }
    TupUpgradePasswordForm& window = *PasswordWindow;
    // The engine is bound before ShowModal so that OKBtnClick, which runs during the modal loop,
    // writes into this engine.
    window.SetEngine(&engine);
    window.Label1->SetText(UpgraderTextFmt(usPasswordRequest, fileName));
    window.SetCaption(UpgraderText(usPasswordCaption));
    window.UsernameLab->SetText(UpgraderText(usUserNameLabel));
    // The last user name given is offered again.
    window.UsernameEdit->SetText(engine.Credentials().HTTPUsername);
    window.PasswordLab->SetText(UpgraderText(usPasswordLabel));
    window.OKBtn->SetText(UpgraderText(usOKButton));
    window.CancelBtn->SetText(UpgraderText(usCancelButton));
    // The password field is emptied each time, so no earlier password is shown.
    window.PasswordEdit->SetText(std::string());
    FitPromptHeight(window, *window.Label1, *window.BottomPanel);
    return window.ShowModal() == mrOk;
}
