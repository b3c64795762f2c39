/*
 * Finds this thread's windows by enumeration with a predicate: Visit stops at the first window the
 * predicate accepts and stores it in the TSearch passed through the LPARAM. A message box counts
 * only when it is visible, of the dialog class, and its text control is not empty, so a box still
 * being filled in is not reported.
 */
#include "ShownWindows.h"

#include <functional>

#include "UiTestSupport.h"

namespace {
// The id of the control whose text the box shows; both the search and MessageBoxText read it.
constexpr int MessageBoxTextId = 0xFFFF;

// The first window the test accepts.
struct TSearch {
    std::function<bool(HWND)> Accepts;
    HWND Found = nullptr;
};

BOOL CALLBACK Visit(HWND window, LPARAM data)
{
    auto* search = reinterpret_cast<TSearch*>(data);
    if (!search->Accepts(window))
        return TRUE;
    search->Found = window;
    // Returning FALSE stops the enumeration, so no later window is tested.
    return FALSE;
}

HWND FirstThreadWindow(std::function<bool(HWND)> accepts)
{
    TSearch search{std::move(accepts)};
    EnumThreadWindows(GetCurrentThreadId(), Visit, reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

HWND FirstChild(HWND window, std::function<bool(HWND)> accepts)
{
    TSearch search{std::move(accepts)};
    EnumChildWindows(window, Visit, reinterpret_cast<LPARAM>(&search));
    return search.Found;
}
} // namespace

std::string WindowText(HWND window)
{
    // One extra byte is left for the terminator GetWindowText writes; the string is then cut to
    // the count actually copied, which can be shorter if the text changed in between.
    std::string text(static_cast<size_t>(GetWindowTextLengthA(window)) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowTextA(window, &text[0], static_cast<int>(text.size()))));
    return text;
}

HWND ShownMessageBox()
{
    return FirstThreadWindow([](HWND window) {
        return WindowClassOf(window) == "#32770" && IsWindowVisible(window)
               && GetWindowTextLengthA(GetDlgItem(window, MessageBoxTextId)) > 0;
    });
}

std::string MessageBoxText(HWND box)
{
    return WindowText(GetDlgItem(box, MessageBoxTextId));
}

HWND ShownWindow(const char* className)
{
    return FirstThreadWindow(
        [className](HWND window) { return WindowClassOf(window) == className && IsWindowVisible(window); });
}

HWND ChildWithText(HWND window, const char* className, const std::string& text)
{
    return FirstChild(window, [&](HWND child) { return WindowClassOf(child) == className && WindowText(child) == text; });
}

HWND ChildWithStyle(HWND window, const char* className, DWORD style, bool without)
{
    return FirstChild(window, [&](HWND child) {
        const auto bits = static_cast<DWORD>(GetWindowLongA(child, GWL_STYLE)) & style;
        return WindowClassOf(child) == className && (without ? bits == 0 : bits == style);
    });
}
