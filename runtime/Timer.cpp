/*
 * Runs a timer through a message window of its own. The window's callback turns WM_TIMER into
 * OnTimer, and each change to Enabled or Interval goes through UpdateTimer, which restarts or
 * stops the platform timer.
 */
#include "Timer.h"

#include "Exceptions.h"

namespace {
constexpr UINT_PTR TimerId = 1;
} // namespace

TTimer::TTimer(TComponent* owner)
    : TComponent(owner), FWindow([this](UINT message, WPARAM, LPARAM) {
          if (message != WM_TIMER)
              return false;
          if (OnTimer)
              OnTimer(this);
          return true;
      })
{
    // Starts at once with the defaults, Enabled true and Interval 1000.
    UpdateTimer();
}

void TTimer::SetEnabled(bool enabled)
{
    FEnabled = enabled;
    UpdateTimer();
}

void TTimer::SetInterval(unsigned int interval)
{
    FInterval = interval;
    UpdateTimer();
}

void TTimer::UpdateTimer()
{
    // Killing first restarts the count, so a new Interval counts from now; an Interval of 0 leaves
    // the timer stopped.
    KillTimer(FWindow.Handle(), TimerId);
    if (FEnabled && FInterval != 0 && SetTimer(FWindow.Handle(), TimerId, FInterval, nullptr) == 0)
        throw EOSError(GetLastError(), "Not enough timers available");
}

void TTimer::SetDesignProperty(const TDesignProperty& property, const TDesignContext& context)
{
    if (property.Name == "Enabled") {
        SetEnabled(DesignBoolean(property));
    } else if (property.Name == "Interval") {
        const int interval = DesignInteger(property);
        // Negative values are refused before the unsigned cast, which would otherwise turn -1 into
        // a huge interval.
        if (interval < 0)
            throw EReadError("Property Interval expects a positive number");
        SetInterval(static_cast<unsigned int>(interval));
    } else if (property.Name == "OnTimer") {
        SetDesignEvent(OnTimer, property, context);
    } else {
        TDesignable::SetDesignProperty(property, context);
    }
}
