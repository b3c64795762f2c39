#pragma once
// The engine's progress wizard: the file being downloaded with its size, rate, time left and
// progress, the progress over all files, and a finished page whose button may press itself
// after a count-down. Closing it before the end asks whether to abort the upgrade.
//
// Its design lists the finished page's note after the groups it shares room with, and the foot
// line after the name that interrupts it: of two overlapping controls the one made first lies
// on top.

#include <cstdint>
#include <functional>
#include <string>

#include "ExtControls.h"
#include "Form.h"
#include "StdControls.h"
#include "Timer.h"
#include "WizardEngine.h"

class TupUpgradeWizardForm : public TForm {
    VOKARO_CLASS_NAME(TupUpgradeWizardForm)
public:
    explicit TupUpgradeWizardForm(TComponent* owner);
    ~TupUpgradeWizardForm() override;

    TupWizardEngine* Engine() const { return FEngine; }
    void SetEngine(TupWizardEngine* engine) { FEngine = engine; }

    void ShowFileStart(const std::string& url, int number, int count);
    void ShowFileSize(double kilobytes);
    void ShowProgress(int percentsDone, int totalPercentsDone, double transferRate, int32_t secondsLeft);
    void ShowFinishedPage();

    // The millisecond tick count the count-down measures with.
    std::function<uint32_t()> TickCount = [] { return static_cast<uint32_t>(GetTickCount()); };

    TPanel* Panel1 = nullptr;
    TImage* Image1 = nullptr;
    TLabel* WizardTitle = nullptr;
    TLabel* AfterNote = nullptr;
    TGroupBox* LCurrentFile = nullptr;
    TLabel* LDownloadingFileFrom = nullptr;
    TEdit* FileURL = nullptr;
    TLabel* FileSizeLab = nullptr;
    TLabel* TransferRateLab = nullptr;
    TLabel* EstimatedTimeLeftLab = nullptr;
    TProgressBar* ProgressCurrentFile = nullptr;
    TGroupBox* LAllFiles = nullptr;
    TLabel* AllDownloading = nullptr;
    TProgressBar* ProgressAllFiles = nullptr;
    TBevel* Bevel1 = nullptr;
    TLabel* AboutShadow = nullptr;
    TLabel* AboutLabel = nullptr;
    TButton* FinishBtn = nullptr;
    TButton* CancelBtn = nullptr;
    TTimer* tmAutoFinished = nullptr;

protected:
    void ReadDesign() override;
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void FormClose(TComponent* sender, TCloseAction& action);
    void FinishBtnClick(TComponent* sender);
    void CancelBtnClick(TComponent* sender);
    void tmAutoFinishedTimer(TComponent* sender);
    void CountDownStep();
    // Asks whether to abort; on Yes closes the window and cancels the engine's upgrade.
    void AskToAbort();

    TupWizardEngine* FEngine = nullptr;
    uint32_t AutoClickStartTick = 0;
    std::string FinishCaption;
    bool FClosed = false;
    // Set by the destructor for a question that is still being asked.
    bool* FGoneFlag = nullptr;
};

// The wizard window, while one exists.
extern TupUpgradeWizardForm* WizardWindow;

// Creates the wizard window if needed, lets it serve the engine, fills it with the texts of the
// selected language and shows or hides it as the engine asks.
void ShowUpgradeWizard(TupWizardEngine& engine);
// Closes and destroys the wizard window, if any, without asking.
void DestroyWizardWindow();
