#pragma once
// The user's side of the engine's windows in a test: the answers given in advance, and what the
// user was shown, in order. A message the engine shows is written as "ShowUpgradeError" and its
// text, "AskLostFile" and its text, " | " and its caption; a wizard the engine closes as
// "CloseWindows", one the user closes as "WizardClosed".

#include <string>
#include <vector>

#include "UpgradeEngineUi.h"

class TUpgradeUser {
public:
    // How the user ends the wizard: closes it on its finished page, cancels there through the
    // title bar's close button, or cancels through its Cancel button while a file is coming.
    enum class TWizardEnd { Closes, Cancels, CancelsWhileDownloading };

    virtual ~TUpgradeUser() = default;

    // The windows the engine is given.
    virtual IUpgradeEngineUi& Windows() = 0;

    // How the upgrade question, the password question and the wizard's question before
    // cancelling are written down.
    virtual std::string UpgradeAsked(const std::string& message) = 0;
    virtual std::string PasswordAsked(const std::string& fileName) = 0;
    virtual std::string CancelAsked() = 0;

    std::string Text(int slot) { return Windows().UpgraderText(slot); }
    std::string ErrorShown(int slot, const std::string& argument = "");
    std::string LostFileAsked(const std::string& fileName, int status);

    std::vector<std::string> Calls;
    bool UpgradeAnswer = true;
    bool LostFileAnswer = false;
    bool PasswordAnswer = false;
    std::string PasswordUser;
    std::string PasswordPassword;
    TWizardEnd WizardEnd = TWizardEnd::Closes;
};
