#pragma once
// An image button: its own normal, hot and pressed images when it has them, otherwise the
// skin element's ("button" unless set otherwise) states. It never takes the focus, shows the
// hand cursor by default, and clicks when the left button is released over it after a press
// on it.

#include <string>

#include "Control.h"
#include "GdiObject.h"
#include "SkinnedWindow.h"

enum TSkinButtonState { sbsNormal, sbsHot, sbsPressed, sbsDisabled };

class TSkinButton : public TControl, public TSkinnedWindow {
    VOKARO_CLASS_NAME(TSkinButton)
public:
    explicit TSkinButton(TComponent* owner);
    ~TSkinButton() override;

    // Takes ownership of bitmap as the image of a state.
    void SetImage(TSkinButtonState state, HBITMAP bitmap);
    // Loads the normal, hot and pressed images from bitmap resources of the program; raises
    // EOSError for a resource the program lacks.
    void LoadImages(const std::string& normal, const std::string& hot, const std::string& pressed);
    // The same for the resources prefix + "NORMAL", "HOT" and "PRESSED" (the design's
    // "ImageResource").
    void LoadImageSet(const std::string& prefix) { LoadImages(prefix + "NORMAL", prefix + "HOT", prefix + "PRESSED"); }

    // What the button shows now.
    TSkinButtonState State() const;

    void SetDesignProperty(const TDesignProperty& property, const TDesignContext& context) override;

protected:
    const char* WindowClass() const override { return SkinControlClassName(); }
    DWORD WindowStyle() const override { return 0; }
    void HandleCreated() override;
    void HandleDestroying() override;
    void Paint(HDC dc, const RECT& client) override;
    LRESULT SkinMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

private:
    // The own image for a state: pressed falls back to hot, hot to normal.
    HBITMAP ImageFor(TSkinButtonState state) const;
    void SetHot(bool hot);

    TScopedGdiObject<HBITMAP> FImages[3];
    bool FHot = false;
    // The left button went down on the button and has not come up yet.
    bool FPressed = false;
    // While pressed: the cursor is over the button.
    bool FPressedInside = false;
};
