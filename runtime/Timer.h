#pragma once
// A timer component: OnTimer runs every Interval milliseconds while Enabled, through the
// message loop of the thread that created it. Each timer has a hidden message-only window of
// its own; freeing the timer destroys the window, which kills the platform timer.

#include <windows.h>

#include "Component.h"
#include "Designable.h"
#include "Events.h"

class TTimer : public TComponent, public TDesignable {
    VOKARO_CLASS_NAME(TTimer)
public:
    explicit TTimer(TComponent* owner);
    ~TTimer() override;

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool enabled);
    unsigned int Interval() const { return FInterval; }
    void SetInterval(unsigned int interval);

    TNotifyEvent OnTimer;

    void SetDesignProperty(const TDesignProperty& property, const TDesignContext& context) override;

private:
    static LRESULT CALLBACK WindowProcEntry(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // Starts or stops the platform timer to match Enabled and Interval.
    void UpdateTimer();

    HWND FWindow = nullptr;
    bool FEnabled = true;
    unsigned int FInterval = 1000;
};
