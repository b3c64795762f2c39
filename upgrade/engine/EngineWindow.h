#pragma once
// The engine's hidden window: its timers and its own posted notes arrive here, on the thread
// that created it. Destroying the window kills its timers and drops the notes still queued.

#include <windows.h>

#include <functional>

class TEngineWindow {
public:
    // Receives every message; true when it answered it in result, false to leave it to the
    // platform's default procedure.
    using TWindowProc = std::function<bool(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)>;

    explicit TEngineWindow(TWindowProc proc);
    ~TEngineWindow();
    TEngineWindow(const TEngineWindow&) = delete;
    TEngineWindow& operator=(const TEngineWindow&) = delete;

    // False when the platform refuses the timer.
    bool StartTimer(UINT_PTR id, UINT periodMs);
    void StopTimer(UINT_PTR id);
    // Queues the message for this window.
    void Post(UINT message, WPARAM wParam);

private:
    static LRESULT CALLBACK WindowProcEntry(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    TWindowProc FProc;
    HWND FWindow = nullptr;
};
