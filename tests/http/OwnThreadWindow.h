#pragma once
// The hidden window of this process's event threads. Other test programs running at the same
// time have their own on the same desktop, so only this process's counts.

#include <windows.h>

inline HWND FindThreadWindow()
{
    HWND window = nullptr;
    while ((window = FindWindowExA(HWND_MESSAGE, window, "TupThreadWindow", nullptr)) != nullptr) {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        if (process == GetCurrentProcessId())
            return window;
    }
    return nullptr;
}
