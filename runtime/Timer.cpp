#include "Timer.h"

#include "Application.h"
#include "Exceptions.h"

namespace {
constexpr const char* TimerWindowClass = "TVokaroTimerWindow";
constexpr UINT_PTR TimerId = 1;
} // namespace

TTimer::TTimer(TComponent* owner) : TComponent(owner)
{
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof(windowClass);
    if (!GetClassInfoExA(instance, TimerWindowClass, &windowClass)) {
        windowClass = {};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = WindowProcEntry;
        windowClass.hInstance = instance;
        windowClass.lpszClassName = TimerWindowClass;
        RegisterClassExA(&windowClass);
    }
    FWindow = CreateWindowExA(0, TimerWindowClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);
    if (FWindow == nullptr)
        throw EOSError(GetLastError(), "Cannot create the timer's window");
    SetWindowLongPtrA(FWindow, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    UpdateTimer();
}

TTimer::~TTimer()
{
    SetWindowLongPtrA(FWindow, GWLP_USERDATA, 0);
    DestroyWindow(FWindow);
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
    KillTimer(FWindow, TimerId);
    if (FEnabled && FInterval != 0 && SetTimer(FWindow, TimerId, FInterval, nullptr) == 0)
        throw EOSError(GetLastError(), "Not enough timers available");
}

void TTimer::SetDesignProperty(const TDesignProperty& property, const TDesignContext& context)
{
    if (property.Name == "Enabled") {
        SetEnabled(DesignBoolean(property));
    } else if (property.Name == "Interval") {
        const int interval = DesignInteger(property);
        if (interval < 0)
            throw EReadError("Property Interval expects a positive number");
        SetInterval(static_cast<unsigned int>(interval));
    } else if (property.Name == "OnTimer") {
        SetDesignEvent(OnTimer, property, context);
    } else {
        TDesignable::SetDesignProperty(property, context);
    }
}

LRESULT CALLBACK TTimer::WindowProcEntry(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* timer = reinterpret_cast<TTimer*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (message != WM_TIMER || timer == nullptr)
        return DefWindowProcA(window, message, wParam, lParam);
    try {
        if (timer->OnTimer)
            timer->OnTimer(timer);
    } catch (...) {
        if (Application != nullptr)
            Application->HandleException();
    }
    return 0;
}
