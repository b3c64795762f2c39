#pragma once
// Driving real windows from a test: a message loop with a deadline, steps run from inside a
// message loop (a modal one too), and an answer to the error report's message box.

#include <windows.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Timer.h"

// Dispatches messages until done() holds or timeout milliseconds have passed; returns done().
bool PumpUntil(const std::function<bool()>& done, DWORD timeout = 10000);
// Dispatches messages for the given time.
void PumpFor(DWORD milliseconds);

// Runs one step every 20 ms from whatever message loop is running, in order.
class TScript {
public:
    explicit TScript(std::vector<std::function<void()>> steps);
    bool Done() const { return FNext == FSteps.size(); }

private:
    std::vector<std::function<void()>> FSteps;
    size_t FNext = 0;
    TTimer FTimer;
};

// Waits on its own thread for a message box of this process, records its text and caption and
// presses OK.
class TMessageBoxAnswer {
public:
    TMessageBoxAnswer();
    ~TMessageBoxAnswer() { Join(); }
    TMessageBoxAnswer(const TMessageBoxAnswer&) = delete;
    TMessageBoxAnswer& operator=(const TMessageBoxAnswer&) = delete;
    void Join();

    std::string Text;
    std::string Caption;

private:
    std::thread FThread;
};

// The class name of a window.
std::string WindowClassOf(HWND window);
// A window's rectangle in its parent's client coordinates.
RECT ChildRect(HWND window);
