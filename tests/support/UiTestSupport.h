#pragma once
// Driving real windows from a test: a message loop with a deadline, steps run from inside a
// message loop (a modal one too), and an answer to the error report's message box.

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Application.h"
#include "MessagePump.h"
#include "Timer.h"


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

// A test that owns the application object, titled for the error reports it expects.
class ApplicationTest : public testing::Test {
protected:
    explicit ApplicationTest(const char* title) : FTitle(title) {}
    void SetUp() override
    {
        Application = new TApplication(nullptr);
        Application->SetTitle(FTitle);
    }
    void TearDown() override
    {
        delete Application;
        Application = nullptr;
    }

private:
    const char* FTitle;
};
