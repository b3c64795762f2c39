#pragma once
// The data module that carries the client's settings; the main window owns it.

#include "Component.h"
#include "LirraSettings.h"

class TdmLirra : public TComponent {
    VOKARO_CLASS_NAME(TdmLirra)
public:
    TdmLirra(TComponent* owner, TLirraSettingsPlaces places);
    ~TdmLirra() override;

    // Owned by the data module, as a component: freed with it.
    TLirraSettings* const Settings;

    void LoadSettings();
};

// The one data module while it exists, else null.
extern TdmLirra* dmLirra;
