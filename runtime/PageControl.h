#pragma once
// Pages behind tabs: a page control over the platform's tab control, whose TTabSheet children
// are its pages, one tab each, the active one shown and the others hidden.

#include "Control.h"

class TTabSheet;

class TPageControl : public TContainerControl {
    VOKARO_CLASS_NAME(TPageControl)
public:
    explicit TPageControl(TComponent* owner);
    ~TPageControl() override;

    int PageCount() const;
    TTabSheet* Pages(int index) const;
    // The page shown, or -1 when there is none.
    int ActivePageIndex() const { return FActivePageIndex; }
    void SetActivePageIndex(int index);
    // The pages or their captions changed: the tabs follow.
    void UpdateTabs();

    // The user picked another tab.
    TNotifyEvent OnChange;

protected:
    const char* WindowClass() const override;
    DWORD WindowStyle() const override { return WS_CLIPCHILDREN; }
    void HandleCreated() override;
    void HandleDestroying() override;
    // The pages fill the tab control's display area.
    void AdjustAlignArea(RECT& area) const override;

private:
    static LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR id, DWORD_PTR data);
    void ShowActivePage();

    int FActivePageIndex = 0;
};

// One page of a page control; its caption is its tab's text.
class TTabSheet : public TContainerControl {
    VOKARO_CLASS_NAME(TTabSheet)
public:
    explicit TTabSheet(TComponent* owner);
    ~TTabSheet() override;

    TPageControl* PageControl() const;
    // Puts the page behind a tab of pageControl, as its last page.
    void SetPageControl(TPageControl* pageControl);

protected:
    const char* WindowClass() const override;
    DWORD WindowStyle() const override { return WS_CLIPCHILDREN; }
    // The caption changed: so did the tab.
    void AdjustSize() override;
};
