#pragma once
// A plain message loop for tests of code that completes through window messages.

#include <windows.h>

#include <functional>

// Dispatches messages until done() holds or timeoutMs passed; returns done().
inline bool RunMessagesUntil(const std::function<bool()>& done, UINT timeoutMs = 10000)
{
    const DWORD start = GetTickCount();
    // A thread timer wakes GetMessage now and then to look at the clock.
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, nullptr);
    MSG message;
    while (!done() && GetTickCount() - start < timeoutMs && GetMessageA(&message, nullptr, 0, 0) > 0)
        DispatchMessageA(&message);
    KillTimer(nullptr, timer);
    return done();
}

inline void RunMessagesFor(UINT ms)
{
    RunMessagesUntil([] { return false; }, ms);
}
