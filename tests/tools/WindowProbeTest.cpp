// WindowProbe.exe, the demo run's hands on the client's window, run as a real process against a
// window of this test.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GdiObject.h"
#include "MessagePump.h"
#include "ScratchFolder.h"
#include "TestFiles.h"
#include "TestProcess.h"

namespace {
const char* const TargetClass = "WindowProbeTarget";
const COLORREF TargetColor = RGB(200, 40, 90);
// Screen coordinates: a 120 by 80 window at 50,60, the size the capture test expects.
const RECT TargetPlace = {50, 60, 170, 140};
// The id the post test sends as the text "102" and expects to arrive.
const WORD ExitCommand = 102;

// The command id of every WM_COMMAND that reaches a target window; a global because TargetProc is
// a plain function, and cleared whenever a target is created.
std::vector<WORD> ReceivedCommands;

LRESULT CALLBACK TargetProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND)
        ReceivedCommands.push_back(LOWORD(wParam));
    return DefWindowProcA(window, message, wParam, lParam);
}

// A visible borderless window painted in one colour, of its own class.
class TTargetWindow {
public:
    // The brush is the class background, so default erasing fills the whole client area with
    // TargetColor; as a member it is destroyed only after the destructor body has destroyed the
    // window.
    TTargetWindow() : FBrush(CreateSolidBrush(TargetColor))
    {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = TargetProc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.hbrBackground = FBrush.Get();
        windowClass.lpszClassName = TargetClass;
        // Registered for each target and unregistered in its destructor, so each test gets a fresh
        // class.
        RegisterClassA(&windowClass);
        FWindow = CreateWindowExA(WS_EX_TOPMOST, TargetClass, "probe target", WS_POPUP | WS_VISIBLE,
                                  TargetPlace.left, TargetPlace.top, TargetPlace.right - TargetPlace.left,
                                  TargetPlace.bottom - TargetPlace.top, nullptr, nullptr, windowClass.hInstance,
                                  nullptr);
        ReceivedCommands.clear();
        // Gives the new window 300 ms of messages, including its first paint, before a probe looks
        // at it.
        PumpFor(300);
    }
    ~TTargetWindow()
    {
        DestroyWindow(FWindow);
        UnregisterClassA(TargetClass, GetModuleHandleA(nullptr));
    }
    TTargetWindow(const TTargetWindow&) = delete;
    TTargetWindow& operator=(const TTargetWindow&) = delete;
    HWND Handle() const { return FWindow; }

private:
    TScopedGdiObject<HBRUSH> FBrush;
    HWND FWindow = nullptr;
};

// Runs the probe to its end while this thread answers the target window's messages.
DWORD RunProbe(const std::vector<std::string>& arguments)
{
    const TTestProcess probe(PROBE_EXE_PATH, arguments);
    // Pumps instead of blocking, so this thread keeps handling the target's messages while the
    // probe runs; after 30 s the expectation fails and the exit code is still read.
    EXPECT_TRUE(PumpUntil([&] { return probe.WaitForExit(0); }, 30000));
    return probe.ExitCode();
}

struct TBitmap {
    LONG Width = 0;
    LONG Height = 0;
    WORD Bits = 0;
    std::vector<COLORREF> Pixels;
};

// Accepts only an uncompressed 24-bit file whose pixels follow the two headers; any other file
// returns the header fields with no pixels, which fails the size assertion. Rows come in file
// order, bottom row first for a positive height.
TBitmap ReadBitmap(const std::string& fileName)
{
    const std::string data = ReadTextFile(fileName);
    TBitmap bitmap;
    // Too short for both headers: every field stays 0.
    if (data.size() < sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER))
        return bitmap;
    BITMAPINFOHEADER header;
    memcpy(&header, data.data() + sizeof(BITMAPFILEHEADER), sizeof(header));
    bitmap.Width = header.biWidth;
    bitmap.Height = header.biHeight;
    bitmap.Bits = header.biBitCount;
    if (header.biBitCount != 24 || header.biWidth <= 0 || header.biHeight <= 0)
        return bitmap;
    const auto width = static_cast<size_t>(header.biWidth);
    const auto height = static_cast<size_t>(header.biHeight);
    // Rows are padded to a multiple of 4 bytes: width 120 gives 360, already aligned, while 121
    // would give 363, rounded up to 364.
    const size_t stride = (width * 3 + 3) / 4 * 4;
    const size_t offset = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    // Divides instead of multiplying, so a huge height cannot overflow while checking that every
    // row fits.
    if ((data.size() - offset) / stride < height)
        return bitmap;
    for (size_t row = 0; row < height; ++row) {
        for (size_t column = 0; column < width; ++column) {
            const auto* pixel = reinterpret_cast<const BYTE*>(data.data() + offset + row * stride + column * 3);
            // The file stores blue, green, red; RGB takes red first.
            bitmap.Pixels.push_back(RGB(pixel[2], pixel[1], pixel[0]));
        }
    }
    return bitmap;
}

// Under load the X server maps and paints a new window a while after it was created.
bool ScreenShowsTarget()
{
    // Waits up to the default 10 s until two opposite corners of the target show its colour on the
    // screen.
    return PumpUntil([] {
        const HDC screen = GetDC(nullptr);
        bool shown = true;
        // The corners are right - 1 and bottom - 1, because a RECT's right and bottom edges are
        // exclusive.
        for (const POINT corner : {POINT{TargetPlace.left, TargetPlace.top}, POINT{TargetPlace.right - 1, TargetPlace.bottom - 1}})
            shown = shown && GetPixel(screen, corner.x, corner.y) == TargetColor;
        ReleaseDC(nullptr, screen);
        return shown;
    });
}
} // namespace

TEST(WindowProbe, WaitsForAVisibleWindowOfTheClass)
{
    const TTargetWindow target;
    // Exit code 0 when a window is found in time, and 1 when none is, as the next cases show.
    EXPECT_EQ(RunProbe({"wait", TargetClass, "10"}), 0u);
    EXPECT_EQ(RunProbe({"wait", "NoSuchWindowClass", "0"}), 1u);
    // The window still exists once hidden, but the probe must not count it.
    ShowWindow(target.Handle(), SW_HIDE);
    EXPECT_EQ(RunProbe({"wait", TargetClass, "0"}), 1u) << "a hidden window is not there for the user";
}

// Xvfb under Wine: the screen's pixels come from the X server, as a user would see them.
TEST(WindowProbe, CapturesWhatTheScreenShowsOfTheWindow)
{
    const TTargetWindow target;
    // Capturing before the window shows on screen would record whatever was under it.
    ASSERT_TRUE(ScreenShowsTarget()) << "the X server never showed the window";
    const TScratchFolder folder;
    const std::string fileName = folder.Path() + "window.bmp";
    ASSERT_EQ(RunProbe({"capture", TargetClass, fileName}), 0u);
    const TBitmap bitmap = ReadBitmap(fileName);
    EXPECT_EQ(bitmap.Width, TargetPlace.right - TargetPlace.left);
    EXPECT_EQ(bitmap.Height, TargetPlace.bottom - TargetPlace.top);
    EXPECT_EQ(bitmap.Bits, 24);
    // Pixels are read only when every check passed, so this ties their count to the header's size.
    ASSERT_EQ(bitmap.Pixels.size(), static_cast<size_t>(bitmap.Width * bitmap.Height));
    size_t other = 0;
    for (const COLORREF pixel : bitmap.Pixels)
        other += pixel != TargetColor;
    EXPECT_EQ(other, 0u) << "pixels of another colour than the window's";
}

TEST(WindowProbe, PostsTheCommandToTheWindow)
{
    const TTargetWindow target;
    EXPECT_EQ(RunProbe({"post", TargetClass, "102"}), 0u);
    // The probe's post returns before delivery, so the test waits for the target's procedure to
    // see it.
    EXPECT_TRUE(PumpUntil([] { return !ReceivedCommands.empty(); }, 5000));
    // Exactly one command, so the probe posted only once.
    EXPECT_EQ(ReceivedCommands, std::vector<WORD>{ExitCommand});
    EXPECT_EQ(RunProbe({"post", "NoSuchWindowClass", "102"}), 1u);
}

TEST(WindowProbe, RefusesWrongArguments)
{
    const TTargetWindow target;
    // Each case must give exit code 2: an id above 65535, a negative id, an id with trailing
    // characters, an empty wait time, the wait time 99999, an unknown verb, and a missing third
    // argument.
    const std::vector<std::vector<std::string>> cases = {
        {"post", TargetClass, "70000"}, {"post", TargetClass, "-1"}, {"post", TargetClass, "12x"},
        {"wait", TargetClass, ""},      {"wait", TargetClass, "99999"}, {"jump", TargetClass, "1"},
        {"post", TargetClass},
    };
    for (const auto& arguments : cases)
        EXPECT_EQ(RunProbe(arguments), 2u) << arguments[0] << " " << arguments.back();
    // Pumps so that any stray posted command would arrive; none may, since every case was refused.
    PumpFor(100);
    EXPECT_TRUE(ReceivedCommands.empty());
}
