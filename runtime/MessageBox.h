#pragma once
// Message boxes: the platform's modal box with a text, a caption and the usual flags.

#include <string>

// Shows the box owned by the active window of this thread; the platform's button id.
int ShowMessageBox(const std::string& text, const std::string& caption, unsigned int flags);
