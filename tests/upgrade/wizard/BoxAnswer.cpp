#include "BoxAnswer.h"

#include "UiTestSupport.h"

namespace {
constexpr int MessageBoxTextId = 0xFFFF;

BOOL CALLBACK FindShownBox(HWND window, LPARAM data)
{
    if (WindowClassOf(window) == "#32770" && IsWindowVisible(window)
        && GetWindowTextLengthA(GetDlgItem(window, MessageBoxTextId)) > 0) {
        *reinterpret_cast<HWND*>(data) = window;
        return FALSE;
    }
    return TRUE;
}

std::string WindowText(HWND window)
{
    std::string text(static_cast<size_t>(GetWindowTextLengthA(window)) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowTextA(window, &text[0], static_cast<int>(text.size()))));
    return text;
}
} // namespace

TBoxAnswer::TBoxAnswer(int button, std::function<void()> beforeAnswer)
    : FButton(button), FBeforeAnswer(std::move(beforeAnswer)), FTimer(nullptr)
{
    FTimer.SetInterval(20);
    FTimer.OnTimer = [this](TComponent*) { Poll(); };
}

void TBoxAnswer::Poll()
{
    HWND box = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindShownBox, reinterpret_cast<LPARAM>(&box));
    if (box == nullptr || box == FLastBox)
        return;
    FLastBox = box;
    Text = WindowText(GetDlgItem(box, MessageBoxTextId));
    Caption = WindowText(box);
    if (FBeforeAnswer)
        FBeforeAnswer();
    if (IsWindow(box))
        PostMessageA(box, WM_COMMAND, static_cast<WPARAM>(FButton), 0);
    ++FAnswered;
}
