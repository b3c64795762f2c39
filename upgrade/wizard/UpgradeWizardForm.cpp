/*
 * Drives the engine's progress wizard window. While downloading, the engine calls ShowFileStart,
 * ShowFileSize and ShowProgress, and at the end ShowFinishedPage. That page may start a timer that
 * counts down on the Finish button and presses it once the engine's tick length has passed.
 * System-close commands, including the one the Cancel button posts, go through WndProc to an abort
 * question; Yes closes the window and cancels the engine's upgrade. Closing clears WizardWindow
 * and FEngine, and a flag pointer lets AskToAbort learn that the window was destroyed while its
 * message box was up.
 */
#include "UpgradeWizardForm.h"

#include "Application.h"
#include "FormLoader.h"
#include "MessageBox.h"
#include "UpgraderText.h"

TupUpgradeWizardForm* WizardWindow = nullptr;

namespace {
// Group captions and the foot's name stand apart from the lines they interrupt.
std::string WithBlanks(const std::string& text)
{
    // Example: "Files" becomes " Files ".
    return " " + text + " ";
}
} // namespace

TupUpgradeWizardForm::TupUpgradeWizardForm(TComponent* owner) : TForm(owner)
{
    BindEvent("FormClose", &TupUpgradeWizardForm::FormClose);
    BindEvent("FinishBtnClick", &TupUpgradeWizardForm::FinishBtnClick);
    BindEvent("CancelBtnClick", &TupUpgradeWizardForm::CancelBtnClick);
    BindEvent("tmAutoFinishedTimer", &TupUpgradeWizardForm::tmAutoFinishedTimer);
    BindComponent("Panel1", Panel1);
    BindComponent("Image1", Image1);
    BindComponent("WizardTitle", WizardTitle);
    BindComponent("AfterNote", AfterNote);
    BindComponent("LCurrentFile", LCurrentFile);
    BindComponent("LDownloadingFileFrom", LDownloadingFileFrom);
    BindComponent("FileURL", FileURL);
    BindComponent("FileSizeLab", FileSizeLab);
    BindComponent("TransferRateLab", TransferRateLab);
    BindComponent("EstimatedTimeLeftLab", EstimatedTimeLeftLab);
    BindComponent("ProgressCurrentFile", ProgressCurrentFile);
    BindComponent("LAllFiles", LAllFiles);
    BindComponent("AllDownloading", AllDownloading);
    BindComponent("ProgressAllFiles", ProgressAllFiles);
    BindComponent("Bevel1", Bevel1);
    BindComponent("AboutShadow", AboutShadow);
    BindComponent("AboutLabel", AboutLabel);
    BindComponent("FinishBtn", FinishBtn);
    BindComponent("CancelBtn", CancelBtn);
    BindComponent("tmAutoFinished", tmAutoFinished);
}

TupUpgradeWizardForm::~TupUpgradeWizardForm()
{
    // Tells a pending AskToAbort, through its local flag, that this object is gone, so it touches
    // no member afterwards.
    if (FGoneFlag != nullptr)
        *FGoneFlag = true;
    if (WizardWindow == this)
        WizardWindow = nullptr;
    DestroyHandle();
}

void TupUpgradeWizardForm::ReadDesign()
{
    LoadFormDesignResource(*this, "TUPUPGRADEWIZARDFORM");
}

void TupUpgradeWizardForm::ShowFileStart(const std::string& url, int number, int count)
{
    FileURL->SetText(url);
    AllDownloading->SetText(UpgraderTextFmt(usFileCounter, number, count));
}

void TupUpgradeWizardForm::ShowFileSize(double kilobytes)
{
    FileSizeLab->SetText(UpgraderTextFmt(usFileSize, kilobytes));
}

void TupUpgradeWizardForm::ShowProgress(int percentsDone, int totalPercentsDone, double transferRate,
                                        int32_t secondsLeft)
{
    ProgressCurrentFile->SetPosition(percentsDone);
    ProgressAllFiles->SetPosition(totalPercentsDone);
    TransferRateLab->SetText(UpgraderTextFmt(usTransferRate, transferRate));
    // Example: 3725 seconds are 62 minutes, shown as 1 hour, 2 minutes and 5 seconds.
    const int32_t minutes = secondsLeft / 60;
    EstimatedTimeLeftLab->SetText(UpgraderTextFmt(usTimeLeft, minutes / 60, minutes % 60, secondsLeft % 60));
}

void TupUpgradeWizardForm::ShowFinishedPage()
{
    WizardTitle->SetText(UpgraderText(usFinishedTitle));
    AfterNote->SetText(UpgraderTextFmt(usFinishedNote, ApplicationTitle()));
    AfterNote->SetAutoSize(true);
    LCurrentFile->SetVisible(false);
    LAllFiles->SetVisible(false);
    CancelBtn->SetEnabled(false);
    FinishBtn->SetText(UpgraderText(usOKButton));
    FinishBtn->SetEnabled(true);
    // Focus is only given to a visible window, because the wizard may run hidden.
    if (Visible())
        FinishBtn->SetFocus();
    // The count-down runs only when the engine asked for an automatic click, and its start tick is
    // taken only then.
    const bool autoClick = FEngine != nullptr && FEngine->WizardAutoClickUsed;
    tmAutoFinished->SetEnabled(autoClick);
    if (autoClick)
        AutoClickStartTick = TickCount();
}

void TupUpgradeWizardForm::tmAutoFinishedTimer(TComponent*)
{
    // The timer is off while the step runs, so a step that closes the window leaves it off.
    tmAutoFinished->SetEnabled(false);
    CountDownStep();
    // The step may have closed the window: a closed window counts no further.
    if (!FClosed)
        tmAutoFinished->SetEnabled(true);
}

void TupUpgradeWizardForm::CountDownStep()
{
    // Unsigned, so that the count-down survives the tick count wrapping around.
    const uint32_t elapsed = TickCount() - AutoClickStartTick;
    const uint32_t length = FEngine->WizardAutoClickTickCount;
    // Example: with a length of 10000 ms and 3500 elapsed, the button shows 6, since 6500 / 1000
    // rounds down. Once more than 10000 ms have passed, the button presses itself.
    if (elapsed > length) {
        FinishBtnClick(FinishBtn);
        return;
    }
    const uint32_t remaining = (length - elapsed) / 1000;
    // The button's own caption is saved on the first step, so each step appends the seconds to it
    // and not to the last count.
    if (FinishCaption.empty())
        FinishCaption = FinishBtn->Text();
    FinishBtn->SetText(Format("%s(%d)", FinishCaption.c_str(), static_cast<int>(remaining)));
}

void TupUpgradeWizardForm::FinishBtnClick(TComponent*)
{
    Close();
}

void TupUpgradeWizardForm::CancelBtnClick(TComponent*)
{
    // Posting the system close command sends Cancel through the same abort question as the
    // window's close box.
    PostMessageA(Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
}

LRESULT TupUpgradeWizardForm::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The low four bits of a system command are reserved by the system, so they are masked off
    // before the comparison. Returning 0 keeps the default handler from closing the window without
    // asking.
    if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE) {
        AskToAbort();
        return 0;
    }
    return TForm::WndProc(message, wParam, lParam);
}

void TupUpgradeWizardForm::AskToAbort()
{
    // The engine is kept in a local because closing runs FormClose, which clears FEngine before
    // the upgrade is cancelled.
    TupWizardEngine* engine = FEngine;
    bool gone = false;
    // The destructor sets this stack flag if the window is destroyed while the message box runs.
    FGoneFlag = &gone;
    const int answer =
        ShowMessageBox(UpgraderText(usAbortQuestion), ApplicationTitle(), MB_YESNO | MB_ICONQUESTION);
    // The engine may have stopped the upgrade and destroyed this window while the box was up.
    if (gone)
        return;
    // The flag is unhooked so that a later destructor does not write into a finished stack frame.
    FGoneFlag = nullptr;
    if (answer != IDYES)
        return;
    Close();
    if (engine != nullptr)
        engine->CancelUpgrade();
}

void TupUpgradeWizardForm::FormClose(TComponent*, TCloseAction& action)
{
    // Stopping the timer and setting FClosed end the count-down.
    tmAutoFinished->SetEnabled(false);
    FClosed = true;
    FEngine = nullptr;
    action = caFree;
    // Clearing the global lets ShowUpgradeWizard build a new window next time.
    if (WizardWindow == this)
        WizardWindow = nullptr;
}

void ShowUpgradeWizard(TupWizardEngine& engine)
{
    if (WizardWindow == nullptr) {
        WizardWindow = new TupUpgradeWizardForm(Application);
        WizardWindow->CreateHandle();
    }
    TupUpgradeWizardForm& window = *WizardWindow;
    window.SetEngine(&engine);
    // The name label and its shadow get the same text.
    const std::string about = WithBlanks(ResourceText(UpgraderNameTextId));
    window.AboutLabel->SetText(about);
    window.AboutShadow->SetText(about);
    // Stay-on-top is only turned on for a visible wizard whose settings ask for it.
    if (engine.WizardWndVisible && engine.Wizard.StayOnTop)
        window.SetStayOnTop(true);
    if (engine.Wizard.HasSidePicture())
        window.Image1->SetBitmap(engine.Wizard.CopySidePicture());
    window.EstimatedTimeLeftLab->SetText(UpgraderText(usPreparing));
    window.SetCaption(UpgraderText(usWizardCaption));
    window.WizardTitle->SetText(UpgraderText(usDownloadingTitle));
    window.LCurrentFile->SetText(WithBlanks(UpgraderText(usCurrentFileFrame)));
    window.LAllFiles->SetText(WithBlanks(UpgraderText(usAllFilesFrame)));
    window.LDownloadingFileFrom->SetText(UpgraderText(usDownloadingFrom));
    window.FinishBtn->SetText(UpgraderText(usNextButton));
    window.CancelBtn->SetText(UpgraderText(usCancelButton));
    // A hidden wizard still exists and still receives the engine's progress calls.
    if (engine.WizardWndVisible)
        window.Show();
    else
        window.Hide();
}

void DestroyWizardWindow()
{
    delete WizardWindow;
}
