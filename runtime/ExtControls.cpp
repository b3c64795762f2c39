/*
 * Builds the panel, group box, progress bar, bevel and image on the platform's STATIC, BUTTON and
 * progress window classes. Each control keeps its settings in fields and gives them to its window
 * once the window exists. Changing a setting that lives in the style recreates the window, while
 * the progress bar's range and position go to a live window by message. Design properties are
 * matched by name, and any other name goes on to the base class.
 */
#include "ExtControls.h"

#include <commctrl.h>

TPanel::TPanel(TComponent* owner) : TContainerControl(owner)
{
    SetBounds(0, 0, 185, 41);
}

DWORD TPanel::WindowStyle() const
{
    // SS_CENTER together with SS_CENTERIMAGE centres the caption both ways. A raised bevel is
    // drawn by WS_DLGFRAME and a lowered one by the extended style below; bvNone sets neither.
    return SS_CENTER | SS_CENTERIMAGE | WS_CLIPCHILDREN | (FBevelOuter == bvRaised ? WS_DLGFRAME : 0);
}

DWORD TPanel::WindowExStyle() const
{
    return FBevelOuter == bvLowered ? WS_EX_STATICEDGE : 0;
}

void TPanel::SetBevelOuter(TPanelBevel bevel)
{
    FBevelOuter = bevel;
    RecreateHandle();
}

void TPanel::SetBorderWidth(int width)
{
    // A negative width clamps to zero, and the children are placed again inside the new margin.
    FBorderWidth = width < 0 ? 0 : width;
    AlignControls();
}

void TPanel::AdjustAlignArea(RECT& area) const
{
    // Shrinks every side by the width: a 185 by 41 panel with a width of 4 leaves 177 by 33 for
    // its aligned children.
    InflateRect(&area, -FBorderWidth, -FBorderWidth);
}

void TPanel::SetDesignProperty(const TDesignProperty& property, const TDesignContext& context)
{
    if (property.Name == "BevelOuter")
        SetBevelOuter(static_cast<TPanelBevel>(DesignEnum(property, {"bvNone", "bvLowered", "bvRaised"})));
    else if (property.Name == "BorderWidth")
        SetBorderWidth(DesignInteger(property));
    else
        TContainerControl::SetDesignProperty(property, context);
}

TGroupBox::TGroupBox(TComponent* owner) : TContainerControl(owner)
{
    SetBounds(0, 0, 185, 105);
}

TProgressBar::TProgressBar(TComponent* owner) : TControl(owner)
{
    SetBounds(0, 0, 150, 16);
}

const char* TProgressBar::WindowClass() const
{
    // The static initialiser registers the progress class once, on the first call, before any
    // window of that class is made.
    static const bool registered = [] {
        INITCOMMONCONTROLSEX classes = {sizeof(classes), ICC_PROGRESS_CLASS};
        return InitCommonControlsEx(&classes) != FALSE;
    }();
    (void)registered;
    return PROGRESS_CLASSA;
}

void TProgressBar::HandleCreated()
{
    // The range goes first so that the position is not clamped against the window's earlier range.
    SendMessageA(Handle(), PBM_SETRANGE32, static_cast<WPARAM>(FMin), static_cast<LPARAM>(FMax));
    SendMessageA(Handle(), PBM_SETPOS, static_cast<WPARAM>(FPosition), 0);
}

void TProgressBar::SetRange(int min, int max)
{
    // When max is below min the range stays as it was.
    if (max < min)
        throw EInvalidOperation(Format("Invalid progress bar range %d..%d", min, max));
    FMin = min;
    FMax = max;
    // The position is pulled into the new range: a range of 10..20 with a position of 5 gives 10.
    FPosition = FPosition < min ? min : FPosition > max ? max : FPosition;
    if (Handle() != nullptr)
        HandleCreated();
}

void TProgressBar::SetPosition(int position)
{
    FPosition = position < FMin ? FMin : position > FMax ? FMax : position;
    if (Handle() != nullptr)
        SendMessageA(Handle(), PBM_SETPOS, static_cast<WPARAM>(FPosition), 0);
}

void TProgressBar::SetDesignProperty(const TDesignProperty& property, const TDesignContext& context)
{
    if (property.Name == "Min")
        SetRange(DesignInteger(property), FMax);
    else if (property.Name == "Max")
        SetRange(FMin, DesignInteger(property));
    else if (property.Name == "Position")
        SetPosition(DesignInteger(property));
    else
        TControl::SetDesignProperty(property, context);
}

TBevel::TBevel(TComponent* owner) : TControl(owner)
{
    SetBounds(0, 0, 50, 50);
}

DWORD TBevel::WindowStyle() const
{
    // Top and bottom lines share the horizontal etched style, and left and right lines share the
    // vertical one; bsBox and bsFrame both fall to the etched frame.
    switch (FShape) {
    case bsTopLine:
    case bsBottomLine:
        return SS_ETCHEDHORZ;
    case bsLeftLine:
    case bsRightLine:
        return SS_ETCHEDVERT;
    default:
        return SS_ETCHEDFRAME;
    }
}

void TBevel::SetShape(TBevelShape shape)
{
    FShape = shape;
    RecreateHandle();
}

void TBevel::SetDesignProperty(const TDesignProperty& property, const TDesignContext& context)
{
    // The index from DesignEnum is cast straight to the enum, so these names must stay in the
    // order of TBevelShape.
    if (property.Name == "Shape")
        SetShape(static_cast<TBevelShape>(
            DesignEnum(property, {"bsBox", "bsFrame", "bsTopLine", "bsBottomLine", "bsLeftLine", "bsRightLine"})));
    else
        TControl::SetDesignProperty(property, context);
}

TImage::TImage(TComponent* owner) : TControl(owner)
{
    SetBounds(0, 0, 105, 105);
}

DWORD TImage::WindowStyle() const
{
    // Loading an icon drops the bitmap, and setting a bitmap clears the icon, so the icon is
    // tested first and only one picture is in use at a time.
    return (FIcon != nullptr ? SS_ICON : SS_BITMAP) | (FStretch ? SS_REALSIZECONTROL : SS_CENTERIMAGE);
}

void TImage::LoadBitmapResource(const std::string& resourceName)
{
    // Loaded without LR_SHARED, so the bitmap belongs to the control alone and is handed to
    // SetBitmap to own.
    auto* bitmap =
        static_cast<HBITMAP>(LoadImageA(GetModuleHandleA(nullptr), resourceName.c_str(), IMAGE_BITMAP, 0, 0, 0));
    if (bitmap == nullptr)
        throw EOSError(GetLastError(), Format("Bitmap resource %s not found", resourceName.c_str()));
    SetBitmap(bitmap);
}

void TImage::LoadIconResource(const std::string& resourceName)
{
    auto* icon = static_cast<HICON>(
        LoadImageA(GetModuleHandleA(nullptr), resourceName.c_str(), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
    if (icon == nullptr)
        throw EOSError(GetLastError(), Format("Icon resource %s not found", resourceName.c_str()));
    // Only one picture is kept, so the bitmap is let go before the icon is taken.
    FBitmap.Reset();
    FIcon = icon;
    RecreateHandle();
}

void TImage::SetBitmap(HBITMAP bitmap)
{
    FIcon = nullptr;
    // The window shows the old bitmap until it is given the new one: replace it there first.
    TScopedGdiObject<HBITMAP> previous(std::move(FBitmap));
    FBitmap.Reset(bitmap);
    RecreateHandle();
}

void TImage::SetStretch(bool stretch)
{
    FStretch = stretch;
    RecreateHandle();
}

void TImage::HandleCreated()
{
    // The style names only the kind of picture; the picture itself reaches the new window by
    // STM_SETIMAGE, before the size is set again below.
    if (FIcon != nullptr)
        SendMessageA(Handle(), STM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(FIcon));
    else if (FBitmap.Get() != nullptr)
        SendMessageA(Handle(), STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(FBitmap.Get()));
    // The window may have taken the picture's size; the design's size holds.
    MoveWindow(Handle(), Left(), Top(), Width(), Height(), TRUE);
}

void TImage::SetDesignProperty(const TDesignProperty& property, const TDesignContext& context)
{
    if (property.Name == "Picture.Bitmap")
        LoadBitmapResource(DesignString(property));
    else if (property.Name == "Picture.Icon")
        LoadIconResource(DesignString(property));
    else if (property.Name == "Stretch")
        SetStretch(DesignBoolean(property));
    else
        TControl::SetDesignProperty(property, context);
}
