/*
 * Wraps the platform's tab control so that each TTabSheet child becomes one tab and only the
 * active sheet is visible. UpdateTabs does all the work: it clamps FActivePageIndex, rebuilds the
 * tabs from the sheets' captions when a window exists, shows the active sheet and realigns. Sheets
 * call it when they join, leave or change caption. A window subclass, installed after the handle
 * is created and removed before it is destroyed, follows the user's choice from the reflected
 * TCN_SELCHANGE notification and raises OnChange.
 */
#include "PageControl.h"

#include <commctrl.h>

#include "Boundary.h"
#include "Reflection.h"

namespace {
// Tells this subclass apart from others on the same window; the speed button uses 3.
constexpr UINT_PTR PageControlSubclassId = 2;
constexpr const char* TabSheetClass = "VokaroTabSheet";
} // namespace

TPageControl::TPageControl(TComponent* owner) : TContainerControl(owner)
{
    SetTabStop(true);
    SetBounds(0, 0, 289, 193);
}

TPageControl::~TPageControl()
{
    // While this object is whole: the window's subclass leads back to it.
    DestroyHandle();
}

const char* TPageControl::WindowClass() const
{
    // The tab class must be registered before a WC_TABCONTROLA window is created; the static local
    // runs registration once, on the first call.
    static const bool registered = [] {
        INITCOMMONCONTROLSEX classes = {sizeof(classes), ICC_TAB_CLASSES};
        return InitCommonControlsEx(&classes) != FALSE;
    }();
    (void)registered;
    return WC_TABCONTROLA;
}

int TPageControl::PageCount() const
{
    int count = 0;
    for (int index = 0; index < ControlCount(); ++index)
        count += dynamic_cast<TTabSheet*>(Controls(index)) != nullptr ? 1 : 0;
    return count;
}

TTabSheet* TPageControl::Pages(int index) const
{
    for (int child = 0; child < ControlCount(); ++child) {
        auto* page = dynamic_cast<TTabSheet*>(Controls(child));
        // Post-decrement counts sheets only: with children label, A, B, Pages(1) skips the label,
        // compares 1 at A, then 0 at B and returns B.
        if (page != nullptr && index-- == 0)
            return page;
    }
    return nullptr;
}

void TPageControl::SetActivePageIndex(int index)
{
    // No range check here; UpdateTabs clamps, so 5 with three pages becomes 0.
    FActivePageIndex = index;
    UpdateTabs();
}

void TPageControl::UpdateTabs()
{
    const int count = PageCount();
    // An index past the last page, or a negative one while pages exist, falls back to the first
    // page; with no pages it becomes -1.
    if (FActivePageIndex >= count || (FActivePageIndex < 0 && count > 0))
        FActivePageIndex = count > 0 ? 0 : -1;
    // Without a window only the index is kept; HandleCreated calls back here to build the tabs.
    if (Handle() == nullptr)
        return;
    // Rebuilt from scratch so the tab order always matches the order of the sheet children.
    SendMessageA(Handle(), TCM_DELETEALLITEMS, 0, 0);
    for (int index = 0; index < count; ++index) {
        std::string caption = Pages(index)->Text();
        TCITEMA item = {};
        item.mask = TCIF_TEXT;
        // TCITEMA takes a non-const pointer, so the text of a local copy is lent for the call.
        item.pszText = &caption[0];
        SendMessageA(Handle(), TCM_INSERTITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    }
    SendMessageA(Handle(), TCM_SETCURSEL, static_cast<WPARAM>(FActivePageIndex), 0);
    ShowActivePage();
    // The row of tabs may have changed the display area.
    AlignControls();
}

void TPageControl::ShowActivePage()
{
    for (int index = 0; index < PageCount(); ++index)
        Pages(index)->SetVisible(index == FActivePageIndex);
}

void TPageControl::HandleCreated()
{
    // The base runs first so Handle() is valid; this goes in as reference data, which SubclassProc
    // casts back.
    TContainerControl::HandleCreated();
    SetWindowSubclass(Handle(), SubclassProc, PageControlSubclassId, reinterpret_cast<DWORD_PTR>(this));
    UpdateTabs();
}

void TPageControl::HandleDestroying()
{
    // Removed before the base tears the window down, so no later message reaches SubclassProc.
    RemoveWindowSubclass(Handle(), SubclassProc, PageControlSubclassId);
    TContainerControl::HandleDestroying();
}

void TPageControl::AdjustAlignArea(RECT& area) const
{
    // FALSE turns the window rectangle into the display area left below the row of tabs.
    SendMessageA(Handle(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
}

LRESULT CALLBACK TPageControl::SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                            DWORD_PTR data)
{
    return AtBoundary<LRESULT>(0, [&]() -> LRESULT {
        if (message == ReflectedMessage(WM_NOTIFY) && lParam != 0
            && reinterpret_cast<const NMHDR*>(lParam)->code == TCN_SELCHANGE) {
            auto* pages = reinterpret_cast<TPageControl*>(data);
            // The control has already moved its selection, so the index is read back from it; the
            // tabs need no rebuilding.
            pages->FActivePageIndex = static_cast<int>(SendMessageA(window, TCM_GETCURSEL, 0, 0));
            pages->ShowActivePage();
            if (pages->OnChange)
                pages->OnChange(pages);
            return 0;
        }
        return DefSubclassProc(window, message, wParam, lParam);
    });
}

TTabSheet::TTabSheet(TComponent* owner) : TContainerControl(owner)
{
    // A sheet fills the display area that AdjustAlignArea leaves.
    SetAlign(alClient);
}

TTabSheet::~TTabSheet()
{
    // Captured first, because PageControl() reads Parent(); once detached, the sheet no longer
    // counts and UpdateTabs drops its tab.
    TPageControl* pages = PageControl();
    SetParent(nullptr);
    if (pages != nullptr)
        pages->UpdateTabs();
}

TPageControl* TTabSheet::PageControl() const
{
    return dynamic_cast<TPageControl*>(Parent());
}

void TTabSheet::SetPageControl(TPageControl* pageControl)
{
    TPageControl* previous = PageControl();
    SetParent(pageControl);
    // Both the control losing the sheet and the one gaining it rebuild their tabs.
    for (TPageControl* pages : {previous, pageControl})
        if (pages != nullptr)
            pages->UpdateTabs();
}

const char* TTabSheet::WindowClass() const
{
    static const bool registered = [] {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        windowClass.lpszClassName = TabSheetClass;
        return RegisterClassA(&windowClass) != 0;
    }();
    (void)registered;
    return TabSheetClass;
}

void TTabSheet::AdjustSize()
{
    // Rebuilds the tabs so the new caption shows on this sheet's tab.
    if (TPageControl* pages = PageControl())
        pages->UpdateTabs();
}
