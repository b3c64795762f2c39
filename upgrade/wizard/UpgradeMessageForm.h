#pragma once
// The upgrade question: a newer version is out, update now or later. It stays above all other
// windows and answers true only for its Yes button.

#include <string>

#include "ExtControls.h"
#include "Form.h"
#include "StdControls.h"

class TupUpgradeMessageForm : public TForm {
    VOKARO_CLASS_NAME(TupUpgradeMessageForm)
public:
    explicit TupUpgradeMessageForm(TComponent* owner);
    ~TupUpgradeMessageForm() override;

    TLabel* Label1 = nullptr;
    TImage* Icon = nullptr;
    TPanel* BottomPanel = nullptr;
    TButton* YesBtn = nullptr;
    TButton* LaterBtn = nullptr;

protected:
    void ReadDesign() override;

private:
    void FormClose(TComponent* sender, TCloseAction& action);
    void FormShow(TComponent* sender);
};

// The question window, while it is shown.
extern TupUpgradeMessageForm* QuestionWindow;

// Asks whether to upgrade, naming the application and the offer's message.
bool AskUpgrade(const std::string& message);
// Closes and destroys the question window, if any; the question then answers false.
void DestroyQuestionWindow();
