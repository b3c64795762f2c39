/*
 * Keeps one prompt window for the run, created with its handle on first request. It shows an
 * offer's message modally near the screen's bottom-right corner and reports whether it closed with
 * OK.
 */
#include "UpgradePrompt.h"

#include "FormLoader.h"
#include "ScreenCorner.h"

TfmUpgradePrompt* fmUpgradePrompt = nullptr;

TfmUpgradePrompt::TfmUpgradePrompt(TComponent* owner) : TForm(owner)
{
    BindEvent("FormCreate", &TfmUpgradePrompt::FormCreate);
    BindComponent("mmUpgradeMsg", mmUpgradeMsg);
    BindComponent("btnDownload", btnDownload);
}

TfmUpgradePrompt::~TfmUpgradePrompt()
{
    DestroyHandle();
    // The global is cleared only when it points at this window, so UpgradePrompt makes a fresh
    // prompt after this one is destroyed.
    if (fmUpgradePrompt == this)
        fmUpgradePrompt = nullptr;
}

void TfmUpgradePrompt::ReadDesign()
{
    LoadFormDesignResource(*this, "TFMUPGRADEPROMPT");
}

void TfmUpgradePrompt::FormCreate(TComponent*)
{
    FMessage.clear();
    mmUpgradeMsg->SetText("");
}

bool TfmUpgradePrompt::AskDownload(const std::string& message)
{
    FMessage = message;
    mmUpgradeMsg->SetLines(SplitLines(message));
    PlaceInScreenCorner(*this, 20, 40);
    // A prompt already on screen is not shown modally a second time, though the new message and
    // position still replace the old ones.
    if (Visible())
        return false;
    return ShowModal() == mrOk;
}

TfmUpgradePrompt& UpgradePrompt()
{
    if (fmUpgradePrompt == nullptr) {
        fmUpgradePrompt = new TfmUpgradePrompt(nullptr);
        fmUpgradePrompt->CreateHandle();
    }
    return *fmUpgradePrompt;
}
