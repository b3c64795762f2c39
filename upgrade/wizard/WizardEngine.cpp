/*
 * Destroys, when the engine ends, any wizard or password window still bound to it.
 */
#include "WizardEngine.h"

#include "UpgradePasswordForm.h"
#include "UpgradeWizardForm.h"

TupWizardEngine::~TupWizardEngine()
{
    // The Engine() check leaves alone a window that serves another engine.
    if (WizardWindow != nullptr && WizardWindow->Engine() == this)
        DestroyWizardWindow();
    if (PasswordWindow != nullptr && PasswordWindow->Engine() == this)
        delete PasswordWindow;
}
