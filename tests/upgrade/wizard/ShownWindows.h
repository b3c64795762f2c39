#pragma once
// Finding the windows this thread shows, and what they show, as a user looks at them.

#include <windows.h>

#include <string>

std::string WindowText(HWND window);
// A message box of this thread that is shown with its text filled in; null when none is.
HWND ShownMessageBox();
// The text of a message box.
std::string MessageBoxText(HWND box);
// A shown top-level window of this thread of the given class; null when none is.
HWND ShownWindow(const char* className);
// A child (at any depth) of the given class and text; null when none is.
HWND ChildWithText(HWND window, const char* className, const std::string& text);
// A child (at any depth) of the given class with all the given style bits, or none of them
// when without is true; null when none is.
HWND ChildWithStyle(HWND window, const char* className, DWORD style, bool without = false);
