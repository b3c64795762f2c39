/*
 * Keeps columns and rows in its own vectors and mirrors each change into the control while a
 * window exists. HandleCreated replays both vectors, so content added before the window exists
 * appears once it does.
 */
#include "ListView.h"

#include <commctrl.h>

TListView::TListView(TComponent* owner) : TControl(owner)
{
    // A new list view takes the tab stop and starts at 250 by 150.
    SetTabStop(true);
    SetBounds(0, 0, 250, 150);
}

const char* TListView::WindowClass() const
{
    // Common controls are initialized once per process, on the first request for the class; the
    // result is not checked.
    static const bool registered = [] {
        INITCOMMONCONTROLSEX classes = {sizeof(classes), ICC_LISTVIEW_CLASSES};
        return InitCommonControlsEx(&classes) != FALSE;
    }();
    (void)registered;
    return WC_LISTVIEWA;
}

HWND TListView::Header() const
{
    return Handle() != nullptr ? reinterpret_cast<HWND>(SendMessageA(Handle(), LVM_GETHEADER, 0, 0)) : nullptr;
}

void TListView::AddColumn(const std::string& caption, int width)
{
    FColumns.push_back({caption, width});
    if (Handle() != nullptr)
        InsertColumn(static_cast<int>(FColumns.size()) - 1, FColumns.back());
}

void TListView::AddItem(const std::vector<std::string>& cells)
{
    FItems.push_back(cells);
    if (Handle() != nullptr)
        InsertItem(static_cast<int>(FItems.size()) - 1, cells);
}

void TListView::Clear()
{
    FItems.clear();
    // Removes the rows only; the columns stay.
    if (Handle() != nullptr)
        SendMessageA(Handle(), LVM_DELETEALLITEMS, 0, 0);
}

void TListView::HandleCreated()
{
    for (size_t index = 0; index < FColumns.size(); ++index)
        InsertColumn(static_cast<int>(index), FColumns[index]);
    for (size_t index = 0; index < FItems.size(); ++index)
        InsertItem(static_cast<int>(index), FItems[index]);
}

void TListView::InsertColumn(int index, const TColumn& column) const
{
    std::string caption = column.Caption;
    LVCOLUMNA item = {};
    item.mask = LVCF_TEXT | LVCF_WIDTH;
    item.cx = column.Width;
    // pszText is not const, so it points into a copy rather than the stored caption.
    item.pszText = &caption[0];
    SendMessageA(Handle(), LVM_INSERTCOLUMNA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
}

void TListView::InsertItem(int index, const std::vector<std::string>& cells) const
{
    // Cell 0 inserts the row, and the other cells set subitem text on that row. A row with fewer
    // cells than columns leaves the rest blank.
    for (size_t cell = 0; cell < cells.size(); ++cell) {
        std::string text = cells[cell];
        LVITEMA item = {};
        item.mask = LVIF_TEXT;
        item.iItem = index;
        item.iSubItem = static_cast<int>(cell);
        item.pszText = &text[0];
        SendMessageA(Handle(), cell == 0 ? LVM_INSERTITEMA : LVM_SETITEMTEXTA,
                     cell == 0 ? 0 : static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    }
}
