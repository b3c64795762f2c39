#pragma once
// Which key messages the page's control sees first, and which of the control's own browser
// commands the client does not want.

#include <windows.h>

enum class TKeyRoute {
    Pass,  // not a key message: dispatch it as usual
    Drop,  // a browser command of the control: swallow it
    Offer  // give the control's accelerator translation the first look
};

struct TKeyState {
    bool Control = false;
    bool Alt = false;
    // The focus is in a field of the page that takes text.
    bool EditableFocus = false;
};

// Ctrl+N (new window), Ctrl+O (open), Ctrl+P (print) and Backspace outside a text field
// (history back) are dropped; every other key message is offered.
TKeyRoute RouteBrowserKey(const MSG& message, const TKeyState& state);
