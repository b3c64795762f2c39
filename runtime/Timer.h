#pragma once
// A timer component: OnTimer runs every Interval milliseconds while Enabled, through the
// message loop of the thread that created it. Each timer has a message window of its own;
// freeing the timer destroys the window, which kills the platform timer.

#include "Component.h"
#include "Designable.h"
#include "Events.h"
#include "MessageWindow.h"

class TTimer : public TComponent, public TDesignable {
    VOKARO_CLASS_NAME(TTimer)
public:
    explicit TTimer(TComponent* owner);

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool enabled);
    unsigned int Interval() const { return FInterval; }
    void SetInterval(unsigned int interval);

    TNotifyEvent OnTimer;

    void SetDesignProperty(const TDesignProperty& property, const TDesignContext& context) override;

private:
    // Starts or stops the platform timer to match Enabled and Interval.
    void UpdateTimer();

    bool FEnabled = true;
    unsigned int FInterval = 1000;
    TMessageWindow FWindow;
};
