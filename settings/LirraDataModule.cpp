/*
 * Publishes the data module through dmLirra while it lives.
 */
#include "LirraDataModule.h"

TdmLirra* dmLirra = nullptr;

TdmLirra::TdmLirra(TComponent* owner, TLirraSettingsPlaces places)
    : TComponent(owner), Settings(new TLirraSettings(this, std::move(places)))
{
    dmLirra = this;
}

TdmLirra::~TdmLirra()
{
    // Clears only its own entry, so freeing an older module leaves a newer one published.
    if (dmLirra == this)
        dmLirra = nullptr;
}

void TdmLirra::LoadSettings()
{
    Settings->LoadSettings();
}
