#pragma once
// Measuring what a control shows, in the control's own font.

#include "Control.h"

// The width of the caption, the accelerator's "&" left out.
int CaptionWidth(const TControl* control);

inline int RightEdge(const TControl* control)
{
    return control->Left() + control->Width();
}
