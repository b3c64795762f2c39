#pragma once
// Containers and decorations: panel, group box, progress bar, bevel and image.

#include <string>

#include "Control.h"
#include "GdiObject.h"

enum TPanelBevel { bvNone, bvLowered, bvRaised };

// A plain area holding controls; its caption stands in the middle.
class TPanel : public TContainerControl {
    VOKARO_CLASS_NAME(TPanel)
public:
    explicit TPanel(TComponent* owner);

    void SetBevelOuter(TPanelBevel bevel);
    // The margin between the panel's edge and its aligned children.
    void SetBorderWidth(int width);

    void SetDesignProperty(const TDesignProperty& property, const TDesignContext& context) override;

protected:
    const char* WindowClass() const override { return "STATIC"; }
    DWORD WindowStyle() const override;
    DWORD WindowExStyle() const override;
    void AdjustAlignArea(RECT& area) const override;

private:
    TPanelBevel FBevelOuter = bvRaised;
    int FBorderWidth = 0;
};

// A frame with its caption on the top edge, holding controls.
class TGroupBox : public TContainerControl {
    VOKARO_CLASS_NAME(TGroupBox)
public:
    explicit TGroupBox(TComponent* owner);

protected:
    const char* WindowClass() const override { return "BUTTON"; }
    DWORD WindowStyle() const override { return BS_GROUPBOX | WS_CLIPCHILDREN; }
};

class TProgressBar : public TControl {
    VOKARO_CLASS_NAME(TProgressBar)
public:
    explicit TProgressBar(TComponent* owner);

    int Min() const { return FMin; }
    int Max() const { return FMax; }
    void SetRange(int min, int max);
    // The position, kept inside the range.
    int Position() const { return FPosition; }
    void SetPosition(int position);

    void SetDesignProperty(const TDesignProperty& property, const TDesignContext& context) override;

protected:
    const char* WindowClass() const override;
    DWORD WindowStyle() const override { return 0; }
    void HandleCreated() override;

private:
    int FMin = 0;
    int FMax = 100;
    int FPosition = 0;
};

enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine };

// An etched line or frame.
class TBevel : public TControl {
    VOKARO_CLASS_NAME(TBevel)
public:
    explicit TBevel(TComponent* owner);

    void SetShape(TBevelShape shape);

    void SetDesignProperty(const TDesignProperty& property, const TDesignContext& context) override;

protected:
    const char* WindowClass() const override { return "STATIC"; }
    DWORD WindowStyle() const override;

private:
    TBevelShape FShape = bsBox;
};

// A bitmap or an icon from the program's resources. A stretched picture fills the control;
// otherwise it stands centred in it.
class TImage : public TControl {
    VOKARO_CLASS_NAME(TImage)
public:
    explicit TImage(TComponent* owner);

    // Raise EOSError when the module has no such resource.
    void LoadBitmapResource(const std::string& resourceName);
    void LoadIconResource(const std::string& resourceName);
    // Takes ownership of a bitmap.
    void SetBitmap(HBITMAP bitmap);
    HBITMAP Bitmap() const { return FBitmap.Get(); }
    void SetStretch(bool stretch);

    void SetDesignProperty(const TDesignProperty& property, const TDesignContext& context) override;

protected:
    const char* WindowClass() const override { return "STATIC"; }
    DWORD WindowStyle() const override;
    void HandleCreated() override;

private:
    TScopedGdiObject<HBITMAP> FBitmap;
    // Loaded shared: the module's icons need no freeing.
    HICON FIcon = nullptr;
    bool FStretch = false;
};
