#pragma once
// A message loop for tests of code that hands work to the user-interface thread.

#include <windows.h>

#include <functional>

// Dispatches messages until done() holds or the time is up; returns done().
inline bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 10000)
{
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > timeoutMs)
            return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
    return true;
}

// Dispatches messages for the given time.
inline void PumpFor(DWORD ms)
{
    PumpUntil([] { return false; }, ms);
}
