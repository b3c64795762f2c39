#pragma once
// Notifications a child window sends its parent (WM_NOTIFY, WM_DRAWITEM, WM_CTLCOLOR*) are
// handed back to the child first, under the platform's reflected numbers (the notification's
// number plus ReflectedMessageBase, as olectl.h's OCM_ messages), so that the control itself,
// or whoever subclasses it, can answer them.

#include <windows.h>

constexpr UINT ReflectedMessageBase = 0x2000;

// The reflected number of a notification.
constexpr UINT ReflectedMessage(UINT notification)
{
    return ReflectedMessageBase + notification;
}

// Sends a child's notification back to the child, when it comes from a window of this thread.
// Answers whether the child took it (a non-zero answer); result is then the parent's answer.
bool ReflectToChild(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
