#pragma once
// A speed button: a flat button of the runtime's own, painted by itself, that never takes the
// focus. It shows its edge while the cursor is over it and is pressed while the left button is
// held down on it; releasing the button over it clicks it.

#include "Control.h"

class TSpeedButton : public TControl {
    VOKARO_CLASS_NAME(TSpeedButton)
public:
    explicit TSpeedButton(TComponent* owner);
    ~TSpeedButton() override;

    // Held down by the mouse, with the cursor over it.
    bool Pressed() const { return FPressed; }
    bool MouseInControl() const { return FMouseInControl; }

protected:
    const char* WindowClass() const override;
    DWORD WindowStyle() const override { return 0; }
    void HandleCreated() override;
    void HandleDestroying() override;

private:
    static LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR id, DWORD_PTR data);
    LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam);
    void Paint();
    void MouseMove(LPARAM lParam);
    void SetStates(bool pressed, bool mouseInControl);

    HFONT FFont = nullptr;
    bool FPressed = false;
    bool FMouseInControl = false;
    bool FTracking = false;
};
