#pragma once
// The question and password windows grow downwards with their text: the text's label on top,
// the panel of buttons below it, the window centred on the screen again. A text taller than
// the screen is cut, so that the buttons stay on the screen.

#include "Control.h"
#include "Form.h"

void FitPromptHeight(TForm& form, TControl& text, const TControl& bottomPanel);
