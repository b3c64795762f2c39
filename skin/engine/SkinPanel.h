#pragma once
// A panel drawn from a skin element ("panel" unless set otherwise), stretched through the
// element's nine-grid; it holds controls like any panel. Without a drawable element it has the
// platform's raised panel look in its Color.

#include "Control.h"
#include "SkinnedWindow.h"

class TSkinPanel : public TContainerControl, public TSkinnedWindow {
    VOKARO_CLASS_NAME(TSkinPanel)
public:
    explicit TSkinPanel(TComponent* owner);
    ~TSkinPanel() override;

    void SetDesignProperty(const TDesignProperty& property, const TDesignContext& context) override;

protected:
    const char* WindowClass() const override { return SkinControlClassName(); }
    DWORD WindowStyle() const override { return WS_CLIPCHILDREN; }
    void HandleCreated() override;
    void HandleDestroying() override;
    void Paint(HDC dc, const RECT& client) override;
};
