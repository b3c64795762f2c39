/*
 * Implements the UI test helpers: a timer-driven script of steps, a thread that answers a message
 * box of this process, and two window queries. TScript's timer fires from whatever loop dispatches
 * messages, so its steps also run inside modal loops.
 */
#include "UiTestSupport.h"

TScript::TScript(std::vector<std::function<void()>> steps) : FSteps(std::move(steps)), FTimer(nullptr)
{
    FTimer.SetInterval(20);
    // Each tick runs at most one step and advances the index first, so a step that pumps messages
    // cannot run itself again.
    FTimer.OnTimer = [this](TComponent*) {
        if (FNext < FSteps.size())
            FSteps[FNext++]();
    };
}

namespace {
struct TBoxSearch {
    HWND Box = nullptr;
};

BOOL CALLBACK FindBox(HWND window, LPARAM data)
{
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    // "#32770" is the system dialog class, which message boxes use; only visible ones of this
    // process count.
    if (process == GetCurrentProcessId() && WindowClassOf(window) == "#32770" && IsWindowVisible(window)) {
        reinterpret_cast<TBoxSearch*>(data)->Box = window;
        return FALSE;
    }
    return TRUE;
}
} // namespace

TMessageBoxAnswer::TMessageBoxAnswer()
    : FThread([this] {
          constexpr int MessageBoxTextId = 0xFFFF;
          const ULONGLONG end = GetTickCount64() + 20000;
          char text[512] = {};
          TBoxSearch search;
          // The box counts once it is shown with its text filled in.
          while (GetTickCount64() < end) {
              search.Box = nullptr;
              EnumWindows(FindBox, reinterpret_cast<LPARAM>(&search));
              // A box whose text is still empty is ignored and searched for again 50 ms later, for
              // up to 20 s.
              if (search.Box != nullptr && GetDlgItemTextA(search.Box, MessageBoxTextId, text, sizeof(text) - 1) > 0)
                  break;
              search.Box = nullptr;
              Sleep(50);
          }
          if (search.Box == nullptr)
              return;
          Text = text;
          GetWindowTextA(search.Box, text, sizeof(text) - 1);
          Caption = text;
          PostMessageA(search.Box, WM_COMMAND, IDOK, 0);
      })
{
}

void TMessageBoxAnswer::Join()
{
    if (FThread.joinable())
        FThread.join();
}

std::string WindowClassOf(HWND window)
{
    char name[256] = {};
    GetClassNameA(window, name, sizeof(name));
    return name;
}

RECT ChildRect(HWND window)
{
    RECT rect = {};
    GetWindowRect(window, &rect);
    MapWindowPoints(HWND_DESKTOP, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}
