#pragma once
// A hidden message-only window that hands its messages to a handler on the thread that created
// it. One window procedure serves every such window: the object is bound while the window is
// created (WM_NCCREATE), unbound before the window is destroyed, and nothing the handler raises
// crosses the window procedure (Boundary.h). Freeing the object destroys the window, so
// messages still queued for it, timers included, die with it.

#include <windows.h>

#include <functional>

#include "Scoped.h"

class TMessageWindow {
public:
    // Answers true when it handled the message; anything else goes to DefWindowProcA.
    using THandler = std::function<bool(UINT message, WPARAM wParam, LPARAM lParam)>;

    // Raises EOSError when the window cannot be created.
    explicit TMessageWindow(THandler handler);
    // A window of a class of its own name, for windows that others look for by class.
    TMessageWindow(const char* className, THandler handler);
    ~TMessageWindow();
    TMessageWindow(const TMessageWindow&) = delete;
    TMessageWindow& operator=(const TMessageWindow&) = delete;

    HWND Handle() const { return FWindow.Get(); }

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    THandler FHandler;
    TScopedWindow FWindow;
};
