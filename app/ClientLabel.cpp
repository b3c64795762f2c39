#include "ClientLabel.h"

void TClientLabel::SetAlignment(TAlignment alignment)
{
    FAlignment = alignment;
    RecreateHandle();
}

void TClientLabel::SetLayout(TTextLayout layout)
{
    FLayout = layout;
    RecreateHandle();
}

DWORD TClientLabel::WindowStyle() const
{
    static const DWORD alignments[] = {SS_LEFTNOWORDWRAP, SS_CENTER, SS_RIGHT};
    DWORD style = WordWrap() && FAlignment == taLeftJustify ? SS_LEFT : alignments[FAlignment];
    if (FLayout == tlCenter)
        style |= SS_CENTERIMAGE;
    // A single line too long for the label ends in an ellipsis rather than being cut off.
    if (!WordWrap())
        style |= SS_ENDELLIPSIS;
    // Only a label that answers clicks takes the mouse; any other is transparent to it.
    if (OnClick)
        style |= SS_NOTIFY;
    return style;
}

void TClientLabel::CommandNotify(WORD code)
{
    if (code == STN_CLICKED)
        Click();
}

void TClientLabel::SetDesignProperty(const TDesignProperty& property, const TDesignContext& context)
{
    if (property.Name == "Alignment") {
        SetAlignment(static_cast<TAlignment>(DesignEnum(property, {"taLeftJustify", "taCenter", "taRightJustify"})));
    } else if (property.Name == "Layout") {
        SetLayout(static_cast<TTextLayout>(DesignEnum(property, {"tlTop", "tlCenter"})));
    } else {
        TLabel::SetDesignProperty(property, context);
        if (property.Name == "OnClick")
            RecreateHandle();
    }
}
