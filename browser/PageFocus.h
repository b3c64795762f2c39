#pragma once
// Where the keyboard focus is inside a page.

#include <exdisp.h>

// True when the focused element of the page takes text (a text field, a text area, an editable
// element), looking into frames; also when a frame's document cannot be read, so that typing
// there is never broken. False when there is no document.
bool PageFocusTakesText(IWebBrowser2* browser);
