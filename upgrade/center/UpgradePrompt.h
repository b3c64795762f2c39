#pragma once
// The new-version prompt: the offer's message and one button that leads to the download page.

#include <string>

#include "Form.h"
#include "StdControls.h"

class TfmUpgradePrompt : public TForm {
    VOKARO_CLASS_NAME(TfmUpgradePrompt)
public:
    explicit TfmUpgradePrompt(TComponent* owner);
    ~TfmUpgradePrompt() override;

    TMemo* mmUpgradeMsg = nullptr;
    TButton* btnDownload = nullptr;

    // Shows the message in the bottom-right corner of the screen; true when the user pressed
    // the download button, false at once while the prompt is already shown.
    bool AskDownload(const std::string& message);
    const std::string& Message() const { return FMessage; }

protected:
    void ReadDesign() override;

private:
    void FormCreate(TComponent* Sender);

    std::string FMessage;
};

// The prompt, made on first use and kept for the rest of the run.
extern TfmUpgradePrompt* fmUpgradePrompt;
TfmUpgradePrompt& UpgradePrompt();
