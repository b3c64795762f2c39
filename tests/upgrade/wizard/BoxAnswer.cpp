/*
 * Each 20 ms tick looks for a newly shown message box, records its text and caption, runs the
 * optional step, then posts the chosen button's command and counts the answer.
 */
#include "BoxAnswer.h"

#include "ShownWindows.h"

TBoxAnswer::TBoxAnswer(int button, std::function<void()> beforeAnswer)
    : FButton(button), FBeforeAnswer(std::move(beforeAnswer)), FTimer(nullptr)
{
    FTimer.SetInterval(20);
    FTimer.OnTimer = [this](TComponent*) { Poll(); };
}

void TBoxAnswer::Poll()
{
    const HWND box = ShownMessageBox();
    // A box stays shown until it handles the posted command, so skipping the box already answered
    // keeps it from being pressed twice.
    if (box == nullptr || box == FLastBox)
        return;
    FLastBox = box;
    Text = MessageBoxText(box);
    Caption = WindowText(box);
    if (FBeforeAnswer)
        FBeforeAnswer();
    if (IsWindow(box))
        PostMessageA(box, WM_COMMAND, static_cast<WPARAM>(FButton), 0);
    ++FAnswered;
}
