#pragma once
// The upgrade engine as its windows see it: the settings they read and the two things they
// hand back, the credentials the user typed and a cancelled upgrade. The engine derives from
// it; its properties of these names are the ones declared here.

#include <cstdint>

#include "UpgradeWizardSettings.h"

class TupLoginComponent;

class TupWizardEngine {
public:
    TupWizardEngine(const TupWizardEngine&) = delete;
    TupWizardEngine& operator=(const TupWizardEngine&) = delete;

    TupUpgradeWizard Wizard;
    // Whether the wizard window, when used, is shown; hidden, it is filled all the same.
    bool WizardWndVisible = true;
    // Whether the wizard's finish button presses itself after a count-down of this length.
    bool WizardAutoClickUsed = false;
    uint32_t WizardAutoClickTickCount = 15000;

    // The component that carries the credentials sent when the server asks (the engine itself).
    virtual TupLoginComponent& Credentials() = 0;
    // The user gave up the upgrade in a window.
    virtual void CancelUpgrade() = 0;

protected:
    TupWizardEngine() = default;
    // A wizard or password window still serving this engine goes with it: no window may call
    // back into an engine that is gone.
    ~TupWizardEngine();
};
