// The wrapper's window as the user meets it: the page takes the focus when the form is
// activated, nothing can be dropped on it, and whatever the page paints stays behind the
// controls above it. Under Wine the control draws no page, so a child that paints all the
// time stands in the page's place for the pixels.

#include <gtest/gtest.h>

#include "BrowserEmulation.h"
#include "BrowserTestSupport.h"
#include "ExtControls.h"
#include "MessagePump.h"
#include "Registry.h"

namespace {
bool FocusInside(HWND window)
{
    const HWND focus = GetFocus();
    return focus != nullptr && (focus == window || IsChild(window, focus));
}

RECT ClientOf(HWND window)
{
    RECT area{};
    GetClientRect(window, &area);
    return area;
}

bool SameRect(const RECT& a, const RECT& b)
{
    return EqualRect(&a, &b) != FALSE;
}

TEST_F(BrowserTest, TheControlFillsItsParentBehindTheOtherControls)
{
    auto* strip = new TPanel(Form);
    strip->SetParent(Form);
    strip->SetBounds(40, 6, 200, 16);
    Browser->SendToBack();

    const HWND host = Browser->Handle();
    EXPECT_EQ(GetWindow(host, GW_HWNDLAST), host);
    const LONG_PTR style = GetWindowLongPtrA(host, GWL_STYLE);
    EXPECT_EQ(style & (WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN), WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    // The control's own window is the host's only child, placed over all of it.
    const HWND control = GetWindow(host, GW_CHILD);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(GetWindow(control, GW_HWNDNEXT), nullptr);
    for (const SIZE size : {SIZE{320, 240}, SIZE{500, 380}, SIZE{200, 120}}) {
        SCOPED_TRACE(size.cx);
        Form->SetClientSize(size.cx, size.cy);
        PumpFor(20);
        EXPECT_TRUE(SameRect(ChildRect(host), ClientOf(Form->Handle())));
        EXPECT_TRUE(SameRect(ChildRect(control), ClientOf(host)));
    }
    Browser->BringToFront();
    EXPECT_EQ(GetWindow(host, GW_HWNDFIRST), host);
}

TEST_F(BrowserTest, ThePageTakesTheFocusWhenTheFormIsActivatedOrShown)
{
    TForm other(Application);
    other.SetClientSize(100, 60);
    other.CreateHandle();

    SetActiveWindow(Form->Handle());
    EXPECT_TRUE(PumpUntil([&] { return FocusInside(Browser->Handle()); }, 3000));

    other.Show();
    SetActiveWindow(other.Handle());
    ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == other.Handle(); }, 3000));
    EXPECT_FALSE(FocusInside(Browser->Handle()));
    SetActiveWindow(Form->Handle());
    EXPECT_TRUE(PumpUntil([&] { return FocusInside(Browser->Handle()); }, 3000));

    Form->Hide();
    SetActiveWindow(other.Handle());
    Form->Show();
    SetActiveWindow(Form->Handle());
    EXPECT_TRUE(PumpUntil([&] { return FocusInside(Browser->Handle()); }, 3000));
}

class TDropTarget final : public IDropTarget {
public:
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (iid == IID_IUnknown || iid == IID_IDropTarget) {
            *object = static_cast<IDropTarget*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP DragEnter(IDataObject*, DWORD, POINTL, DWORD*) override { return S_OK; }
    STDMETHODIMP DragOver(DWORD, POINTL, DWORD*) override { return S_OK; }
    STDMETHODIMP DragLeave() override { return S_OK; }
    STDMETHODIMP Drop(IDataObject*, DWORD, POINTL, DWORD*) override { return S_OK; }
};

BOOL CALLBACK CollectChild(HWND window, LPARAM data)
{
    reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
    return TRUE;
}

// Wine's control registers no drop target and reports none whatever it is told, so under Wine
// this holds either way; on Windows the control registers its page window unless told not to.
TEST_F(BrowserTest, NoWindowOfTheControlTakesDrops)
{
    Browser->Navigate(L"about:blank");
    PumpFor(300);
    VARIANT_BOOL registered = VARIANT_TRUE;
    ASSERT_EQ(Browser->ControlInterface()->get_RegisterAsDropTarget(&registered), S_OK);
    EXPECT_EQ(registered, VARIANT_FALSE);

    // A window that already takes drops refuses a second registration.
    std::vector<HWND> windows{Browser->Handle()};
    EnumChildWindows(Browser->Handle(), CollectChild, reinterpret_cast<LPARAM>(&windows));
    TDropTarget target;
    for (const HWND window : windows) {
        SCOPED_TRACE(WindowClassOf(window));
        const HRESULT result = RegisterDragDrop(window, &target);
        EXPECT_EQ(result, S_OK);
        if (result == S_OK)
            RevokeDragDrop(window);
    }
}

// Paints its whole client area red, on every tick and not only when asked to.
LRESULT CALLBACK PainterProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_TIMER || message == WM_PAINT) {
        PAINTSTRUCT paint;
        if (message == WM_PAINT)
            BeginPaint(window, &paint);
        const HDC dc = GetDC(window);
        RECT area;
        GetClientRect(window, &area);
        const HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        FillRect(dc, &area, red);
        DeleteObject(red);
        ReleaseDC(window, dc);
        if (message == WM_PAINT)
            EndPaint(window, &paint);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND CreatePainter(HWND parent)
{
    static const bool registered = [] {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = PainterProc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "TestConstantPainter";
        return RegisterClassA(&windowClass) != 0;
    }();
    EXPECT_TRUE(registered);
    RECT area;
    GetClientRect(parent, &area);
    const HWND painter = CreateWindowExA(0, "TestConstantPainter", "", WS_CHILD | WS_VISIBLE, 0, 0, area.right,
                                         area.bottom, parent, nullptr, GetModuleHandleA(nullptr), nullptr);
    SetTimer(painter, 1, 10, nullptr);
    return painter;
}

// The screen's pixels over a window's client area, as the user sees them.
std::vector<COLORREF> ScreenPixels(HWND window)
{
    RECT area;
    GetClientRect(window, &area);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    std::vector<COLORREF> pixels;
    const HDC screen = GetDC(nullptr);
    for (int y = 0; y < area.bottom; y += 2)
        for (int x = 0; x < area.right; x += 2)
            pixels.push_back(GetPixel(screen, origin.x + x, origin.y + y));
    ReleaseDC(nullptr, screen);
    return pixels;
}

size_t CountOf(const std::vector<COLORREF>& pixels, COLORREF color)
{
    size_t count = 0;
    for (const COLORREF pixel : pixels)
        count += pixel == color ? 1 : 0;
    return count;
}

TEST_F(BrowserTest, ThePageNeverPaintsOverTheControlsAboveIt)
{
    const COLORREF stripColor = RGB(0, 128, 0);
    auto* strip = new TPanel(Form);
    strip->SetParent(Form);
    strip->SetBevelOuter(bvNone);
    strip->SetBounds(40, 6, 200, 16);
    strip->SetColor(stripColor);
    Browser->SendToBack();
    const HWND painter = CreatePainter(Browser->Handle());
    SetActiveWindow(Form->Handle());
    PumpFor(500);

    const std::vector<COLORREF> page = ScreenPixels(painter);
    EXPECT_GT(CountOf(page, RGB(255, 0, 0)), page.size() / 2) << "the painter reaches the screen";
    const std::vector<COLORREF> stripPixels = ScreenPixels(strip->Handle());
    EXPECT_EQ(CountOf(stripPixels, RGB(255, 0, 0)), 0u);
    EXPECT_EQ(CountOf(stripPixels, stripColor), stripPixels.size());
    DestroyWindow(painter);
}

TEST(BrowserEmulation, TheProgramAsksForTheModernDocumentMode)
{
    const char* key = "Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\FEATURE_BROWSER_EMULATION";
    {
        TRegistryKey emulation(HKEY_CURRENT_USER, key, KEY_SET_VALUE, true);
        RegDeleteValueA(emulation.Get(), "BrowserTests.exe");
    }
    ASSERT_TRUE(DeclareModernDocumentMode());
    uint32_t mode = 0;
    EXPECT_TRUE(TRegistryKey(HKEY_CURRENT_USER, key).ReadInteger("BrowserTests.exe", mode));
    EXPECT_EQ(mode, 11001u);
}
} // namespace
