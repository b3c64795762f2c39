#pragma once
// A speed button drawn from the adapter's speed-button picture: hot under the cursor, pressed
// while held down, disabled.

#include "Subclass.h"

class TskSpeedButtonSubclass : public TskSubclass {
public:
    using TskSubclass::TskSubclass;
    const char* ClassName() const override { return "TskSpeedButtonSubclass"; }
    void AttachControl(TControl* control) override;
    void PaintSkin(HDC dc) override;

protected:
    bool CanPaintSkin() const override;
};
