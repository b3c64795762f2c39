#include "PromptLayout.h"

void FitPromptHeight(TForm& form, const TControl& text, const TControl& bottomPanel)
{
    form.SetClientSize(form.ClientWidth(), text.Top() + text.Height() + bottomPanel.Height());
    form.MoveTo((GetSystemMetrics(SM_CXSCREEN) - form.Width()) / 2, (GetSystemMetrics(SM_CYSCREEN) - form.Height()) / 2);
}
