#pragma once
// The subclasses of the standard controls: push buttons, check boxes and radio buttons, edits,
// group boxes and panels.

#include <string>

#include "SkinDrawing.h"
#include "Subclass.h"

// A push button drawn from the adapter's button picture, with its hot, pressed and disabled
// states and a focus cue.
class TskButtonSubclass : public TskSubclass {
public:
    using TskSubclass::TskSubclass;
    const char* ClassName() const override { return "TskButtonSubclass"; }
    void AttachControl(TControl* control) override;
    void PaintSkin(HDC dc) override;
    void Dispatch(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

protected:
    bool CanPaintSkin() const override;
};

// What check boxes and radio buttons share: a mark picture left of the caption.
class TskCheckMarkSubclass : public TskSubclass {
public:
    using TskSubclass::TskSubclass;
    void PaintSkin(HDC dc) override;
    void Dispatch(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

protected:
    bool CanPaintSkin() const override;
    virtual const char* MarkElement() const = 0;
};

class TskCheckBoxSubclass : public TskCheckMarkSubclass {
public:
    using TskCheckMarkSubclass::TskCheckMarkSubclass;
    const char* ClassName() const override { return "TskCheckBoxSubclass"; }

protected:
    const char* MarkElement() const override { return "checkbox"; }
};

class TskRadioButtonSubclass : public TskCheckMarkSubclass {
public:
    using TskCheckMarkSubclass::TskCheckMarkSubclass;
    const char* ClassName() const override { return "TskRadioButtonSubclass"; }

protected:
    const char* MarkElement() const override { return "radiobox"; }
};

// An edit keeps its own text; its sunken edge is drawn from the "memo" picture and its
// background and text take that picture's colours.
class TskEditSubclass : public TskSubclass {
public:
    explicit TskEditSubclass(TskSkinManager& manager);
    const char* ClassName() const override { return "TskEditSubclass"; }
    // Draws the edge on dc, in window coordinates.
    void PaintSkin(HDC dc) override;
    void Dispatch(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

protected:
    bool CanPaintSkin() const override;

private:
    void PaintFrame();

    TColourBrush FBrush;
};

// A group box: its frame from the "panel" picture, its caption over the frame's top edge.
class TskGroupBoxSubclass : public TskSubclass {
public:
    using TskSubclass::TskSubclass;
    const char* ClassName() const override { return "TskGroupBoxSubclass"; }
    void PaintSkin(HDC dc) override;

protected:
    bool CanPaintSkin() const override;
};

// A panel filled from the "panel" picture, its caption in the middle.
class TskPanelSubclass : public TskSubclass {
public:
    explicit TskPanelSubclass(TskSkinManager& manager);
    const char* ClassName() const override { return "TskPanelSubclass"; }
    void PaintSkin(HDC dc) override;

protected:
    bool CanPaintSkin() const override;
};

// The private paint request: with this second parameter a subclass paints its skinned parts on
// the device context given first and answers the same number.
constexpr UINT WM_SKINPAINTREQUEST = 0xBC4B;
constexpr LPARAM SkinPaintRequestKey = 16802;
