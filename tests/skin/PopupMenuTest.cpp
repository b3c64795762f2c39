// The popup menu's entries as the menu draws them: the skin's item states and colours, and the
// platform's menu colours without a skin.

#include <gtest/gtest.h>

#include "ScratchFolder.h"
#include "SkinPopupMenu.h"
#include "SkinTestImages.h"
#include "TestSkin.h"

namespace {
// Paints one entry into a bitmap and reads it back.
TCapture PaintEntry(const TSkinPopupMenu& menu, const TMenuEntry& entry, bool selected, bool enabled)
{
    // The bitmap takes the size the menu measures for the entry. It is prefilled with RGB(1, 2,
    // 3), so unpainted pixels stand out.
    const SIZE size = menu.MeasureEntry(entry);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = SolidBitmap(size.cx, size.cy, RGB(1, 2, 3));
    HGDIOBJ old = SelectObject(dc, bitmap);
    const RECT rect = {0, 0, size.cx, size.cy};
    menu.PaintEntry(dc, rect, entry, selected, enabled);
    // Captured while the bitmap is still selected; only then is the old object restored and the
    // bitmap freed.
    TCapture capture(dc, size.cx, size.cy);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return capture;
}

// Scans row by row and returns at the first matching pixel.
bool HasColour(const TCapture& capture, COLORREF colour)
{
    for (int y = 0; y < capture.Height(); ++y)
        for (int x = 0; x < capture.Width(); ++x)
            if (capture.Pixel(x, y) == colour)
                return true;
    return false;
}
} // namespace

TEST(PopupMenu, EntriesAreDrawnFromTheSkin)
{
    TScratchFolder folder;
    TSkinData skin(nullptr);
    skin.LoadFromFile(TestSkin::Write(folder.Path()));
    TSkinPopupMenu menu(nullptr);
    menu.SetSkinData(&skin);
    const TMenuEntry item{0, "About", false, 'a'};
    const TCapture normal = PaintEntry(menu, item, false, true);
    // At least the skin's item height, and wide enough for the text.
    EXPECT_GE(normal.Height(), 20);
    EXPECT_GT(normal.Width(), 48);
    // Column 2 at mid-height is the entry's background, left of the text.
    EXPECT_EQ(normal.Pixel(2, normal.Height() / 2), TestSkin::ItemNormal);
    EXPECT_TRUE(HasColour(normal, RGB(0, 0, 0)));
    const TCapture hot = PaintEntry(menu, item, true, true);
    EXPECT_EQ(hot.Pixel(2, hot.Height() / 2), TestSkin::ItemHot);
    // When selected, the skinned text turns white; when not selected, it is black.
    EXPECT_TRUE(HasColour(hot, RGB(0xFF, 0xFF, 0xFF)));

    // Without a separator element the separator is the platform's.
    const TCapture separator = PaintEntry(menu, TMenuEntry{1, "-", true, 0}, false, true);
    // Row 0, column 1 of the separator entry holds the menu colour.
    EXPECT_EQ(separator.Pixel(1, 0), GetSysColor(COLOR_MENU));
    menu.SetSkinData(nullptr);
    // Without skin data, a selected entry takes the system highlight colour.
    const TCapture plain = PaintEntry(menu, item, true, true);
    EXPECT_EQ(plain.Pixel(2, plain.Height() / 2), GetSysColor(COLOR_HIGHLIGHT));
}

TEST(PopupMenu, ItemsFollowTheirActionAndLeaveTheMenuWhenFreed)
{
    TSkinPopupMenu menu(nullptr);
    TAction action(nullptr);
    action.SetCaption("Show");
    action.SetVisible(false);
    int executed = 0;
    action.OnExecute = [&executed](TComponent*) { ++executed; };
    auto* fromAction = new TSkinMenuItem(nullptr, &menu);
    fromAction->SetAction(&action);
    auto* own = new TSkinMenuItem(nullptr, &menu);
    own->SetAction(&action);
    own->SetCaption("Exit");
    // An item with an action takes its caption and visibility from the action. Setting a caption
    // on the second item afterwards replaces the action's caption for that item.
    EXPECT_EQ(fromAction->Caption(), "Show");
    EXPECT_FALSE(fromAction->Visible());
    action.SetVisible(true);
    const std::vector<TMenuEntry> entries = menu.Entries();
    ASSERT_EQ(entries.size(), 2u);
    // Once the action is visible again, both items are listed. The second entry's caption reads
    // "&Exit", though it was set as "Exit".
    EXPECT_EQ(entries[1].Caption, "&Exit");
    own->Click();
    // Clicking the item runs the action's OnExecute once.
    EXPECT_EQ(executed, 1);
    delete fromAction;
    // Deleting an item removes it from its menu, and the remaining item moves to index 0.
    EXPECT_EQ(menu.ItemCount(), 1);
    EXPECT_EQ(menu.Items(0), own);
    delete own;
    EXPECT_EQ(menu.ItemCount(), 0);
}
