// Prints, in the system code page, the text of each balloon that the shell's notification
// area shows, one line each:
//   BalloonProbe
// The balloons are the shell's visible tooltip windows; their texts live in the shell's
// process, so the messages that read them point into memory taken there.
// Exit codes: 0 printed (maybe nothing), 1 no notification area, 3 the shell could not be read.

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "Encoding.h"
#include "Handle.h"

namespace {
enum TExitCode { ecDone = 0, ecNoShell = 1, ecUnreadable = 3 };

constexpr size_t TextChars = 1024;

struct TShellWindows {
    DWORD ProcessId = 0;
    std::vector<HWND> Balloons;
};

BOOL CALLBACK CollectBalloon(HWND window, LPARAM data)
{
    TShellWindows& shell = *reinterpret_cast<TShellWindows*>(data);
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    if (processId == shell.ProcessId && IsWindowVisible(window) && lstrcmpiA(name, TOOLTIPS_CLASSA) == 0)
        shell.Balloons.push_back(window);
    return TRUE;
}

// Memory in another process, released with this object.
class TRemoteBlock {
public:
    TRemoteBlock(HANDLE process, size_t size)
        : FProcess(process), FAddress(VirtualAllocEx(process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE))
    {
    }
    ~TRemoteBlock()
    {
        if (FAddress != nullptr)
            VirtualFreeEx(FProcess, FAddress, 0, MEM_RELEASE);
    }
    TRemoteBlock(const TRemoteBlock&) = delete;
    TRemoteBlock& operator=(const TRemoteBlock&) = delete;

    char* At(size_t offset) const { return static_cast<char*>(FAddress) + offset; }
    bool Valid() const { return FAddress != nullptr; }

private:
    HANDLE FProcess;
    void* FAddress;
};

// The text of the tooltip's tool. The tooltip copies it into the buffer that the request
// names, so request and buffer are put into the shell's memory and read back from there.
bool BalloonText(HANDLE process, HWND balloon, std::u16string& text)
{
    TRemoteBlock block(process, sizeof(TTTOOLINFOW) + TextChars * sizeof(char16_t));
    if (!block.Valid())
        return false;
    TTTOOLINFOW tool = {};
    tool.cbSize = sizeof tool;
    tool.lpszText = reinterpret_cast<LPWSTR>(block.At(sizeof tool));
    if (!WriteProcessMemory(process, block.At(0), &tool, sizeof tool, nullptr))
        return false;
    SendMessageW(balloon, TTM_ENUMTOOLSW, 0, reinterpret_cast<LPARAM>(block.At(0)));
    text.assign(TextChars, u'\0');
    if (!ReadProcessMemory(process, tool.lpszText, text.data(), TextChars * sizeof(char16_t), nullptr))
        return false;
    text.resize(std::min(text.find(u'\0'), TextChars));
    return true;
}

} // namespace

int main()
{
    const HWND tray = FindWindowA("Shell_TrayWnd", nullptr);
    if (tray == nullptr)
        return ecNoShell;
    TShellWindows shell;
    GetWindowThreadProcessId(tray, &shell.ProcessId);
    EnumWindows(CollectBalloon, reinterpret_cast<LPARAM>(&shell));
    const TScopedHandle process(
        OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, shell.ProcessId));
    if (!process.IsValid())
        return ecUnreadable;
    for (const HWND balloon : shell.Balloons) {
        std::u16string text;
        if (!BalloonText(process.Get(), balloon, text))
            return ecUnreadable;
        std::printf("%s\n", AnsiFromUtf16(text).c_str());
    }
    return ecDone;
}
