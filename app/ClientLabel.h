#pragma once
// A label with the alignment the client's windows need: text centred across and down, and a
// click event for a label that opens something. A label without a click handler lets the mouse
// through to the control below it.

#include "StdControls.h"

enum TAlignment { taLeftJustify, taCenter, taRightJustify };
enum TTextLayout { tlTop, tlCenter };

class TClientLabel : public TLabel {
    VOKARO_CLASS_NAME(TClientLabel)
public:
    explicit TClientLabel(TComponent* owner) : TLabel(owner) {}

    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment alignment);
    TTextLayout Layout() const { return FLayout; }
    void SetLayout(TTextLayout layout);

    void SetDesignProperty(const TDesignProperty& property, const TDesignContext& context) override;

protected:
    DWORD WindowStyle() const override;
    void CommandNotify(WORD code) override;

private:
    TAlignment FAlignment = taLeftJustify;
    TTextLayout FLayout = tlTop;
};
