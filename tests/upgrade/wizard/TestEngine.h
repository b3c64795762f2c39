#pragma once
// An engine as the upgrade windows see it: credentials of its own and a count of the upgrades
// the windows cancelled.

#include "LoginComponent.h"
#include "WizardEngine.h"

class TTestEngine : public TupWizardEngine {
public:
    TTestEngine() = default;
    ~TTestEngine() = default;

    TupLoginComponent& Credentials() override { return Login; }
    void CancelUpgrade() override { ++Cancels; }

    TupLoginComponent Login{nullptr};
    int Cancels = 0;
};
