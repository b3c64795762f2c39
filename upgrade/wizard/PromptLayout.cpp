/*
 * Fits a prompt window to its text and centres the window in the screen's work area. If the text
 * would push the bottom panel below the work area, the text's control is shortened.
 */
#include "PromptLayout.h"

#include <algorithm>

void FitPromptHeight(TForm& form, TControl& text, const TControl& bottomPanel)
{
    RECT workArea = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &workArea, 0);
    const int frameHeight = form.Height() - form.ClientHeight();
    // Example: a work area 1040 high, a frame of 40, a panel of 50 and the text at 10 leave 940
    // for the text.
    const int roomForText = workArea.bottom - workArea.top - frameHeight - bottomPanel.Height() - text.Top();
    if (text.Height() > roomForText)
        text.SetBounds(text.Left(), text.Top(), text.Width(), std::max(roomForText, 0));
    form.SetClientSize(form.ClientWidth(), text.Top() + text.Height() + bottomPanel.Height());
    form.MoveTo(workArea.left + (workArea.right - workArea.left - form.Width()) / 2,
                workArea.top + (workArea.bottom - workArea.top - form.Height()) / 2);
}
