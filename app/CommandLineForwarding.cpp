/*
 * Finds another running instance of this program and forwards the current command line to it as
 * WM_COPYDATA records. ForwardCommandLine records its own module path and lets EnumWindows call
 * FindInstanceWindowProc for each top-level window. That callback stores in FoundWindow the first
 * window whose class matches TargetClassName and whose instance resolves to the same module path.
 * TargetClassName is read here but set elsewhere.
 */
#include <cstring>
#include <vector>

#include "Boundary.h"
#include "Process.h"
#include "UltraCmdLine.h"
#include "UltraGlobalResource.h"
#include "UltraSystem.h"

std::string TargetClassName;
std::string OwnModuleFileName;
HWND FoundWindow = nullptr;

namespace {
constexpr int NameBufferSize = 255;

std::string ModuleFileName(HMODULE module)
{
    char buffer[NameBufferSize + 1] = {};
    GetModuleFileNameA(module, buffer, NameBufferSize);
    // The filled buffer may lack a terminating zero, so strnlen caps the length at NameBufferSize.
    return std::string(buffer, strnlen(buffer, NameBufferSize));
}

// Sends text with its terminating zero as one WM_COPYDATA record.
void SendText(HWND window, ULONG_PTR kind, const std::string& text)
{
    // The copy includes the terminating zero, so cbData is the text length plus one and the
    // receiver can read lpData as a C string.
    std::vector<char> data(text.c_str(), text.c_str() + text.size() + 1);
    COPYDATASTRUCT record = {};
    record.dwData = kind;
    record.cbData = static_cast<DWORD>(data.size());
    record.lpData = data.data();
    SendMessageA(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&record));
}
} // namespace

BOOL CALLBACK FindInstanceWindowProc(HWND window, LPARAM)
{
    return AtBoundary(FALSE, [&] {
        char className[NameBufferSize + 1] = {};
        GetClassNameA(window, className, NameBufferSize);
        // Returning TRUE keeps the enumeration going; returning FALSE stops it at the match.
        if (TUltraText::CompareText(std::string(className, strnlen(className, NameBufferSize)), TargetClassName) != 0)
            return TRUE;
        // The instance handle of the other process is resolved here, in this process.
        const auto instance = reinterpret_cast<HMODULE>(static_cast<LONG_PTR>(GetWindowLongA(window, GWL_HINSTANCE)));
        if (ModuleFileName(instance) != OwnModuleFileName)
            return TRUE;
        FoundWindow = window;
        return FALSE;
    });
}

void ForwardCommandLine()
{
    OwnModuleFileName = ModuleFileName(nullptr);
    FoundWindow = nullptr;
    EnumWindows(FindInstanceWindowProc, 0);
    if (FoundWindow == nullptr)
        return;
    SetForegroundWindow(FoundWindow);
    const std::vector<std::string> arguments = SplitCommandLine(ProcessCommandLine());
    // count leaves out arguments[0], the program path. With zero or one argument each is sent as a
    // single-argument record: "prog.exe a.txt" sends "a.txt". With two or more the whole command
    // text is sent instead, and only when GlobalCommandLine exists.
    const size_t count = arguments.empty() ? 0 : arguments.size() - 1;
    if (count < 2) {
        for (size_t i = 1; i <= count; ++i)
            SendText(FoundWindow, CopyDataSingleArgument, arguments[i]);
    } else if (GlobalCommandLine != nullptr) {
        SendText(FoundWindow, CopyDataCommandText, GlobalCommandLine->CommandText());
    }
}
