#pragma once
// Answers the message boxes this thread shows, from inside their own message loop: a timer
// looks for a shown box, records its text and caption, runs an optional step and presses the
// given button.

#include <windows.h>

#include <functional>
#include <string>

#include "Timer.h"

class TBoxAnswer {
public:
    explicit TBoxAnswer(int button, std::function<void()> beforeAnswer = {});

    int Answered() const { return FAnswered; }
    std::string Text;
    std::string Caption;

private:
    void Poll();

    int FButton;
    std::function<void()> FBeforeAnswer;
    HWND FLastBox = nullptr;
    int FAnswered = 0;
    TTimer FTimer;
};
