#include "ProgramRun.h"

#include <windows.h>

namespace {

// Short enough to notice the release within a few tens of milliseconds, long enough that the
// wait costs next to nothing.
constexpr DWORD WaitPause = 10;

THelperText CommandLine;

void DrainMessages()
{
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

bool IsFree(const THelperText& path)
{
    const HANDLE file = CreateFileA(path.Chars, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(file);
    return true;
}

} // namespace

void WaitUntilFree(const THelperText& path)
{
    for (;;) {
        DrainMessages();
        if (IsFree(path))
            return;
        Sleep(WaitPause);
    }
}

void StartProgram(const THelperText& path, const THelperText& arguments)
{
    CommandLine.Clear();
    if (CommandLine.Append('"') && CommandLine.Append(path) && CommandLine.Append("\" ") && CommandLine.Append(arguments))
        WinExec(CommandLine.Chars, SW_SHOWNORMAL);
}
