/*
 * Runs an image button that draws itself and handles the mouse. Paint picks the button's own
 * bitmap for the current state, else the skin element's state area, else the plain platform look,
 * and then draws the caption. Mouse moves make it hot and request a leave notice. A press captures
 * the mouse. A release over the button repaints and then clicks. Losing capture cancels the press.
 * Images are owned through scoped GDI objects; a handle that cannot be stored is deleted.
 */
#include "SkinButton.h"

#include <windowsx.h>

#include "Exceptions.h"
#include "SkinPaint.h"

namespace {
// Indexed by TSkinButtonState, so the order must match the enum.
const char* const StateAreas[] = {"normal", "hot", "pressed", "disabled"};

HBITMAP LoadBitmapResource(const std::string& name)
{
    auto* bitmap = static_cast<HBITMAP>(
        LoadImageA(GetModuleHandleA(nullptr), name.c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (bitmap == nullptr)
        throw EOSError(GetLastError(), Format("Bitmap resource %s is not found", name.c_str()));
    return bitmap;
}

void DrawImage(HDC dc, const RECT& rect, HBITMAP image)
{
    BITMAP size = {};
    GetObjectA(image, sizeof(size), &size);
    HDC memory = CreateCompatibleDC(dc);
    if (memory == nullptr)
        return;
    HGDIOBJ old = SelectObject(memory, image);
    SetStretchBltMode(dc, COLORONCOLOR);
    // The whole bitmap is stretched over the rectangle; the height's magnitude is used because
    // top-down bitmaps report it negative.
    StretchBlt(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, memory, 0, 0, size.bmWidth,
               std::abs(size.bmHeight), SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
}
} // namespace

TSkinButton::TSkinButton(TComponent* owner) : TControl(owner), TSkinnedWindow(this, "button")
{
    SetCursor(crHandPoint);
}

TSkinButton::~TSkinButton()
{
    DetachWindow();
}

void TSkinButton::SetImage(TSkinButtonState state, HBITMAP bitmap)
{
    // There is no slot for the disabled state, so a bitmap for it is deleted at once to keep the
    // ownership promise.
    if (state <= sbsPressed)
        FImages[state].Reset(bitmap);
    else if (bitmap != nullptr)
        DeleteObject(bitmap);
    Repaint();
}

void TSkinButton::LoadImages(const std::string& normal, const std::string& hot, const std::string& pressed)
{
    // All three are loaded before any is stored, so a missing resource raises with the current
    // images untouched and the ones already loaded freed.
    TScopedGdiObject<HBITMAP> images[] = {TScopedGdiObject<HBITMAP>(LoadBitmapResource(normal)),
                                          TScopedGdiObject<HBITMAP>(LoadBitmapResource(hot)),
                                          TScopedGdiObject<HBITMAP>(LoadBitmapResource(pressed))};
    for (int i = 0; i < 3; ++i)
        FImages[i] = std::move(images[i]);
    Repaint();
}

TSkinButtonState TSkinButton::State() const
{
    if (!Enabled())
        return sbsDisabled;
    // A pressed button dragged off shows hot, and it shows pressed again when the cursor returns.
    if (FPressed)
        return FPressedInside ? sbsPressed : sbsHot;
    return FHot ? sbsHot : sbsNormal;
}

HBITMAP TSkinButton::ImageFor(TSkinButtonState state) const
{
    // Disabled uses the normal image. The loop then falls back down the enum, e.g. pressed without
    // its own image uses hot, or else normal.
    if (state == sbsDisabled)
        state = sbsNormal;
    for (int i = state; i >= 0; --i)
        if (FImages[i].Get() != nullptr)
            return FImages[i].Get();
    return nullptr;
}

void TSkinButton::HandleCreated()
{
    AttachWindow(Handle());
}

void TSkinButton::HandleDestroying()
{
    DetachWindow();
    // With the window gone no leave or capture message will reset these, so they are cleared here.
    FHot = false;
    FPressed = false;
}

void TSkinButton::Paint(HDC dc, const RECT& client)
{
    const TSkinButtonState state = State();
    HBITMAP image = ImageFor(state);
    if (image != nullptr)
        DrawImage(dc, client, image);
    else if (SkinData() == nullptr || !SkinData()->DrawElement(dc, client, SkinElement(), StateAreas[state]))
        PaintUnskinnedButton(dc, client, state == sbsPressed, Enabled());
    PaintCaption(dc, client, Text(), Font(), SkinData(), SkinElement(), Enabled());
}

void TSkinButton::SetHot(bool hot)
{
    // The leave notice is asked for only on the change to hot, since a leave request lasts until
    // WM_MOUSELEAVE arrives.
    if (hot && !FHot) {
        TRACKMOUSEEVENT track = {sizeof(track), TME_LEAVE, Handle(), 0};
        TrackMouseEvent(&track);
    }
    FHot = hot;
}

LRESULT TSkinButton::SkinMessage(UINT message, WPARAM, LPARAM lParam, bool& handled)
{
    const POINT point = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    RECT client;
    GetClientRect(Handle(), &client);
    switch (message) {
    case WM_MOUSEMOVE:
        SetHot(true);
        // Updated on every move, but it only matters while FPressed is set.
        FPressedInside = PtInRect(&client, point) != FALSE;
        break;
    case WM_MOUSELEAVE:
        FHot = false;
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        FPressed = true;
        FPressedInside = true;
        // With capture, the release is seen even when it happens outside the button.
        SetCapture(Handle());
        break;
    case WM_LBUTTONUP: {
        if (!FPressed)
            break;
        const bool inside = PtInRect(&client, point) != FALSE;
        FPressed = false;
        FHot = inside;
        ReleaseCapture();
        Repaint();
        if (inside)
            Click();
        // Returns here so the button is repainted before Click runs and not again after it.
        return 0;
    }
    case WM_CAPTURECHANGED:
        // Capture taken away ends the press without a click.
        FPressed = false;
        break;
    case WM_ENABLE:
        // Only the repaint after the switch is needed, since State reads Enabled.
        break;
    default:
        // Messages not listed are passed on as unhandled.
        handled = false;
        return 0;
    }
    Repaint();
    return 0;
}

void TSkinButton::SetDesignProperty(const TDesignProperty& property, const TDesignContext& context)
{
    // "ImageResource" gives the resource prefix. Other properties go to the skin's properties
    // first, then to the control's.
    if (property.Name == "ImageResource")
        LoadImageSet(DesignString(property));
    else if (!SetSkinDesignProperty(property, context))
        TControl::SetDesignProperty(property, context);
}
