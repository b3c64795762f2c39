#include "LirraDataModule.h"

TdmLirra* dmLirra = nullptr;

TdmLirra::TdmLirra(TComponent* owner) : TComponent(owner), Settings(new TLirraSettings(this))
{
    dmLirra = this;
}

TdmLirra::~TdmLirra()
{
    delete Settings;
    if (dmLirra == this)
        dmLirra = nullptr;
}

void TdmLirra::LoadSettings()
{
    Settings->LoadSettings();
}
