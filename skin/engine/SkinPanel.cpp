/*
 * Ties the skinned-window part to the control's window handle: it is attached once the handle
 * exists and detached before the handle goes. Painting draws the element, or the platform panel,
 * and then the caption.
 */
#include "SkinPanel.h"

#include "SkinPaint.h"

TSkinPanel::TSkinPanel(TComponent* owner) : TContainerControl(owner), TSkinnedWindow(this, "panel")
{
}

TSkinPanel::~TSkinPanel()
{
    DetachWindow();
}

void TSkinPanel::HandleCreated()
{
    TContainerControl::HandleCreated();
    AttachWindow(Handle());
}

void TSkinPanel::HandleDestroying()
{
    DetachWindow();
    TContainerControl::HandleDestroying();
}

void TSkinPanel::Paint(HDC dc, const RECT& client)
{
    const char* state = Enabled() ? "normal" : "disabled";
    // A missing skin and an element that cannot be drawn both fall back; the caption is drawn in
    // either case.
    if (SkinData() == nullptr || !SkinData()->DrawElement(dc, client, SkinElement(), state))
        PaintUnskinnedPanel(dc, client, Color() == clDefault ? GetSysColor(COLOR_BTNFACE) : ColorToRGB(Color()));
    PaintCaption(dc, client, Text(), Font(), SkinData(), SkinElement(), Enabled());
}

void TSkinPanel::SetDesignProperty(const TDesignProperty& property, const TDesignContext& context)
{
    if (!SetSkinDesignProperty(property, context))
        TContainerControl::SetDesignProperty(property, context);
}
