#pragma once
// Placing the center's windows near the bottom-right corner of the screen.

#include <string>
#include <vector>

#include "Form.h"

// Left at the screen's width less the window's width and the right margin, top at the screen's
// height less the window's height and the bottom margin.
void PlaceInScreenCorner(TForm& form, int rightMargin, int bottomMargin);
// The text's lines, split at "\r\n", "\n" or "\r".
std::vector<std::string> SplitLines(const std::string& text);
