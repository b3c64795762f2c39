/*
 * Closes the main form, if any, then ends the application.
 */
#include "InternetUtilsWin.h"

#include "Application.h"

void CloseApplication()
{
    if (Application == nullptr)
        return;
    if (Application->MainForm() != nullptr)
        Application->MainForm()->Close();
    Application->Terminate();
}
