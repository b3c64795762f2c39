#pragma once
// The count-down message: a text with an OK button that closes the window by itself once its
// time is up, counting the seconds down on the button.

#include <cstdint>
#include <functional>
#include <string>

#include "Form.h"
#include "StdControls.h"
#include "Timer.h"

class TfmPromptMsg : public TForm {
    VOKARO_CLASS_NAME(TfmPromptMsg)
public:
    explicit TfmPromptMsg(TComponent* owner);
    ~TfmPromptMsg() override;

    TLabel* lbPrompt = nullptr;
    TButton* btnOk = nullptr;
    TTimer* tmAutoDone = nullptr;

    uint32_t Duration = 15000;
    uint32_t ShownTick = 0;
    // The millisecond tick count the count-down measures with.
    std::function<uint32_t()> TickCount = [] { return static_cast<uint32_t>(GetTickCount()); };
    // The button's caption as designed.
    const std::string& OkCaption() const { return FOkCaption; }

protected:
    void ReadDesign() override;

private:
    void FormCreate(TComponent* Sender);
    void FormShow(TComponent* Sender);
    void tmAutoDoneTimer(TComponent* Sender);

    std::string FOkCaption;
};

// The caption of the count-down message; the program's name.
extern std::string PromptAppName;
// The message window, made on first use and kept for the rest of the run.
extern TfmPromptMsg* fmPromptMsg;
TfmPromptMsg& PromptMessageWindow();

// Shows the text modally, in the bottom-right corner or centred, and returns once it closed;
// it closes itself after duration milliseconds (0 means 15000).
void ShowCountDownMessage(const std::string& text, bool bottomRight, uint32_t duration);
