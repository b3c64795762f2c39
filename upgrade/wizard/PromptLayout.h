#pragma once
// The question and password windows grow downwards with their text: the text's label on top,
// the panel of buttons below it, the window centred on the screen again.

#include "Control.h"
#include "Form.h"

void FitPromptHeight(TForm& form, const TControl& text, const TControl& bottomPanel);
