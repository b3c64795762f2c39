#pragma once
// The settings of the engine's progress wizard window: whether it is used, the picture beside
// it, the language of all upgrade texts and whether it stays above other windows.

#include <windows.h>

#include "GdiObject.h"
#include "UpgradeLanguage.h"

class TupUpgradeWizard {
public:
    TupUpgradeWizard() = default;
    // Copies hold a copy of the picture.
    TupUpgradeWizard(const TupUpgradeWizard& other);
    TupUpgradeWizard& operator=(const TupUpgradeWizard& other);

    bool Enabled = true;
    bool StayOnTop = true;

    // The picture that replaces the wizard's own side picture; null while empty.
    HBITMAP SidePicture() const { return FSidePicture.Get(); }
    // Keeps a copy of the bitmap; null empties it.
    void SetSidePicture(HBITMAP picture);
    // Whether a picture with pixels is set.
    bool HasSidePicture() const;
    // A copy of the picture for the caller to own; null while empty.
    HBITMAP CopySidePicture() const;

    TupUpgradeLanguage Language() const { return FLanguage; }
    // Stores the language and selects its texts for every upgrade window of the process;
    // wlAuto selects the texts of the system's default language.
    void SetLanguage(TupUpgradeLanguage language);

private:
    TScopedGdiObject<HBITMAP> FSidePicture;
    TupUpgradeLanguage FLanguage = wlAuto;
};
