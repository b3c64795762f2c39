#pragma once
// A list view over the platform's list-view control, in its report form: a header of columns
// and rows of texts, one per column.

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include "Control.h"

class TListView : public TControl {
    VOKARO_CLASS_NAME(TListView)
public:
    explicit TListView(TComponent* owner);

    void AddColumn(const std::string& caption, int width);
    // A row: its cells from the first column on.
    void AddItem(const std::vector<std::string>& cells);
    void Clear();
    int ItemCount() const { return static_cast<int>(FItems.size()); }
    // The header's window, or null while the list view has none.
    HWND Header() const;

protected:
    const char* WindowClass() const override;
    DWORD WindowStyle() const override { return LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL; }
    DWORD WindowExStyle() const override { return WS_EX_CLIENTEDGE; }
    void HandleCreated() override;

private:
    struct TColumn {
        std::string Caption;
        int Width;
    };
    void InsertColumn(int index, const TColumn& column) const;
    void InsertItem(int index, const std::vector<std::string>& cells) const;

    std::vector<TColumn> FColumns;
    std::vector<std::vector<std::string>> FItems;
};
