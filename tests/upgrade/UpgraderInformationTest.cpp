// The helper started without arguments: the information box, as the user sees it, and nothing else.

#include <gtest/gtest.h>

#include "TestProcess.h"
#include "UpgraderFolder.h"

namespace {

// Reads at most 511 characters of a window's caption or a control's text.
std::string WindowText(HWND window)
{
    char text[512] = {};
    GetWindowTextA(window, text, sizeof(text));
    return text;
}

// 32 x 32 pixels of a device context: an icon drawn over a background colour, or what the
// screen shows at a point.
class TPixels {
public:
    static constexpr int Size = 32;

    // The memory DC draws into a 32 x 32 DIB section, whose bits Read copies out directly.
    TPixels() : FScreen(GetDC(nullptr)), FMemory(CreateCompatibleDC(FScreen))
    {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = Size;
        // A negative height makes the DIB top-down, so the first row in FBits is the top row, as
        // on the screen.
        info.bmiHeader.biHeight = -Size;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        FBitmap = CreateDIBSection(FScreen, &info, DIB_RGB_COLORS, &FBits, nullptr, 0);
        // The previous bitmap is kept so the destructor can select it back before it deletes
        // FBitmap.
        FPrevious = SelectObject(FMemory, FBitmap);
    }
    ~TPixels()
    {
        SelectObject(FMemory, FPrevious);
        DeleteObject(FBitmap);
        DeleteDC(FMemory);
        ReleaseDC(nullptr, FScreen);
    }
    TPixels(const TPixels&) = delete;
    TPixels& operator=(const TPixels&) = delete;

    std::vector<uint32_t> OfScreen(POINT origin)
    {
        BitBlt(FMemory, 0, 0, Size, Size, FScreen, origin.x, origin.y, SRCCOPY);
        return Read();
    }
    std::vector<uint32_t> OfIcon(HICON icon, uint32_t background)
    {
        // background uses the 0xRRGGBB layout that Read returns, so a pixel taken from the screen
        // can be passed straight back as the fill colour.
        const HBRUSH brush = CreateSolidBrush(RGB(background >> 16 & 0xFF, background >> 8 & 0xFF, background & 0xFF));
        const RECT all = {0, 0, Size, Size};
        FillRect(FMemory, &all, brush);
        DeleteObject(brush);
        DrawIconEx(FMemory, 0, 0, icon, Size, Size, 0, nullptr, DI_NORMAL);
        return Read();
    }

private:
    std::vector<uint32_t> Read()
    {
        // Pending GDI drawing is flushed so that the bits reflect the last BitBlt or DrawIconEx.
        GdiFlush();
        const auto* pixels = static_cast<const uint32_t*>(FBits);
        std::vector<uint32_t> read(pixels, pixels + Size * Size);
        for (uint32_t& pixel : read)
            pixel &= 0xFFFFFF;
        return read;
    }

    HDC FScreen;
    HDC FMemory;
    HBITMAP FBitmap = nullptr;
    HGDIOBJ FPrevious = nullptr;
    void* FBits = nullptr;
};

// What a message box shows, read from its controls.
struct TBoxContent {
    std::string Text;
    std::vector<int> Buttons;
    std::vector<HWND> Icons;
};

// Callback for EnumChildWindows. Buttons are recorded by control ID, icon statics as windows, and
// the text of every other static is appended in enumeration order.
BOOL CALLBACK ReadBoxControl(HWND child, LPARAM parameter)
{
    auto* content = reinterpret_cast<TBoxContent*>(parameter);
    char className[64] = {};
    GetClassNameA(child, className, sizeof(className));
    if (lstrcmpiA(className, "Button") == 0) {
        content->Buttons.push_back(GetDlgCtrlID(child));
    } else if (lstrcmpiA(className, "Static") == 0) {
        if ((GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
            content->Icons.push_back(child);
        else
            content->Text += WindowText(child);
    }
    return TRUE;
}

TEST(Upgrader, WithoutArgumentsOnlyShowsTheInformationBox)
{
    const TProgramFolder folder;
    folder.Put("app.exe", "old program");
    folder.Put("app.exe.uTMP", "new program");
    TRawProcess helper(UPGRADER_EXE_PATH, folder.Path());
    HWND box = nullptr;
    // The box is filled in before it shows.
    ASSERT_TRUE(WaitUntil([&] {
        box = FindProcessWindow("#32770", helper.Id());
        return box != nullptr && IsWindowVisible(box);
    }, 20000));
    EXPECT_EQ(WindowText(box), "Upgrade helper");
    TBoxContent content;
    EnumChildWindows(box, ReadBoxControl, reinterpret_cast<LPARAM>(&content));
    const std::string firstLine = "Self-upgrade helper of the upgrade engine.\r\n";
    // rfind(firstLine, 0) == 0 means the text starts with firstLine, and the next check requires
    // more text after it.
    EXPECT_EQ(content.Text.rfind(firstLine, 0), 0u) << content.Text;
    EXPECT_GT(content.Text.size(), firstLine.size());
    EXPECT_EQ(content.Buttons, std::vector<int>{IDOK});
    // The icon on the screen is the information icon as this process draws it.
    ASSERT_EQ(content.Icons.size(), 1u);
    POINT origin = {0, 0};
    ClientToScreen(content.Icons[0], &origin);
    // Above the windows of tests running beside this one.
    SetWindowPos(box, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    TPixels pixels;
    std::vector<uint32_t> shown;
    EXPECT_TRUE(WaitUntil([&] {
        shown = pixels.OfScreen(origin);
        // The icon is drawn over the colour of the top-left screen pixel, taken as the box's
        // background. The loop retries while the box may still be painting.
        return shown == pixels.OfIcon(LoadIconA(nullptr, IDI_INFORMATION), shown[0]);
    }, 5000)) << "not the information icon";
    // The warning icon must not match, which shows the comparison can tell icons apart.
    EXPECT_FALSE(shown == pixels.OfIcon(LoadIconA(nullptr, IDI_WARNING), shown[0]));

    // A zero wait shows the helper is still running while its box is open.
    EXPECT_FALSE(helper.WaitForExit(0));
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(helper.WaitForExit(20000));
    // After OK, neither file has changed and no program was started.
    EXPECT_EQ(folder.Get("app.exe"), "old program");
    EXPECT_EQ(folder.Get("app.exe.uTMP"), "new program");
    EXPECT_TRUE(folder.Log().empty());
}

} // namespace
