/*
 * Shows a count-down message in one window that is created on first use and kept.
 * ShowCountDownMessage sets the text, restores the button caption, arms the timer, places the
 * window and shows it modally. Each timer tick writes the seconds left onto the button and closes
 * the window with mrOk once the duration has passed. The timer is stopped again when the modal
 * loop returns.
 */
#include "PromptMsg.h"

#include "CenterStrings.h"
#include "Exceptions.h"
#include "FormLoader.h"
#include "ScreenCorner.h"
#include "UpgraderText.h"

std::string PromptAppName;
TfmPromptMsg* fmPromptMsg = nullptr;

namespace {
// The duration used when a caller passes 0, in milliseconds.
constexpr uint32_t DefaultDuration = 15000;
} // namespace

TfmPromptMsg::TfmPromptMsg(TComponent* owner) : TForm(owner)
{
    BindEvent("FormCreate", &TfmPromptMsg::FormCreate);
    BindEvent("FormShow", &TfmPromptMsg::FormShow);
    BindEvent("tmAutoDoneTimer", &TfmPromptMsg::tmAutoDoneTimer);
    BindComponent("lbPrompt", lbPrompt);
    BindComponent("btnOk", btnOk);
    BindComponent("tmAutoDone", tmAutoDone);
}

TfmPromptMsg::~TfmPromptMsg()
{
    DestroyHandle();
    if (fmPromptMsg == this)
        fmPromptMsg = nullptr;
}

void TfmPromptMsg::ReadDesign()
{
    LoadFormDesignResource(*this, "TFMPROMPTMSG");
}

void TfmPromptMsg::FormCreate(TComponent*)
{
    Duration = DefaultDuration;
    ShownTick = 0;
    SetCaption(PromptAppName);
    lbPrompt->SetText("");
    // The designed button caption is kept so that every later showing can put it back.
    FOkCaption = btnOk->Text();
}

void TfmPromptMsg::FormShow(TComponent*)
{
    FlashWindow(Handle(), FALSE);
}

void TfmPromptMsg::tmAutoDoneTimer(TComponent*)
{
    // The timer is off while the caption is updated and is turned on again only while time
    // remains.
    tmAutoDone->SetEnabled(false);
    // Unsigned subtraction stays correct when the tick count wraps.
    const uint32_t elapsed = TickCount() - ShownTick;
    if (elapsed > Duration) {
        SetModalResult(mrOk);
        return;
    }
    // Whole seconds rounded down: with a duration of 15000 and 4200 elapsed, the button shows 10.
    btnOk->SetText(Format(ResourceText(IDS_COUNTDOWN_BUTTON).c_str(), static_cast<int>((Duration - elapsed) / 1000)));
    tmAutoDone->SetEnabled(true);
}

TfmPromptMsg& PromptMessageWindow()
{
    if (fmPromptMsg == nullptr) {
        // Created with no owner, and its handle is made at once; the destructor clears the
        // pointer.
        fmPromptMsg = new TfmPromptMsg(nullptr);
        fmPromptMsg->CreateHandle();
    }
    return *fmPromptMsg;
}

void ShowCountDownMessage(const std::string& text, bool bottomRight, uint32_t duration)
{
    TfmPromptMsg& window = PromptMessageWindow();
    window.SetCaption(PromptAppName);
    window.lbPrompt->SetText(text);
    // The window is kept: a count-down shown again starts without the last one's seconds.
    window.btnOk->SetText(window.OkCaption());
    // Example: 0 gives 15000 ms, and 5000 stays 5000.
    window.Duration = duration == 0 ? DefaultDuration : duration;
    window.tmAutoDone->SetEnabled(true);
    if (bottomRight)
        PlaceInScreenCorner(window, 30, 40);
    else
        window.MoveTo((GetSystemMetrics(SM_CXSCREEN) - window.Width()) / 2,
                      (GetSystemMetrics(SM_CYSCREEN) - window.Height()) / 2);
    // The count-down starts just before the window shows, not when it was filled.
    window.ShownTick = window.TickCount();
    window.SetStayOnTop(false);
    window.SetStayOnTop(true);
    window.ShowModal();
    // Stops the timer so that the hidden window does not count on.
    window.tmAutoDone->SetEnabled(false);
}
