/*
 * Draws a speed button from the adapter's speed-button picture and, when the adapter asks for it,
 * sizes the button to that picture on attach.
 */
#include "SpeedButtonSubclass.h"

#include "SkinAdapter.h"
#include "SkinData.h"
#include "SkinDrawing.h"
#include "SpeedButton.h"

void TskSpeedButtonSubclass::AttachControl(TControl* control)
{
    TskSubclass::AttachControl(control);
    if (Adapter().SpeedButtonUseSkinSize() && Skin() != nullptr)
        FitToPicture(*control, *Skin(), Adapter().SpeedButtonSkinDataName());
}

bool TskSpeedButtonSubclass::CanPaintSkin() const
{
    return Skin() != nullptr && Skin()->Picture(Adapter().SpeedButtonSkinDataName()) != nullptr;
}

void TskSpeedButtonSubclass::PaintSkin(HDC dc)
{
    // A control that is not a TSpeedButton is drawn as never pressed, so its area depends only on
    // enabled and hot.
    const auto* button = dynamic_cast<const TSpeedButton*>(Control());
    const bool pressed = button != nullptr && button->Pressed();
    DrawFace(Window(), dc, *Skin(), Adapter().SpeedButtonSkinDataName(), StateArea(Enabled(), pressed, Hot()));
}
