// Prints, in the system code page, the command line of the program that shows a window of the
// class, as that program's own process holds it:
//   CommandLineProbe CLASS
// Exit codes: 0 printed, 1 no such window, 2 wrong arguments, 3 the process could not be read.

#include <windows.h>
#include <winternl.h>

#include <cstdio>
#include <string>

#include "Encoding.h"
#include "Handle.h"

namespace {
enum TExitCode { ecDone = 0, ecNoWindow = 1, ecUsage = 2, ecUnreadable = 3 };

bool ReadRemote(HANDLE process, const void* address, void* buffer, size_t size)
{
    SIZE_T read = 0;
    return ReadProcessMemory(process, address, buffer, size, &read) && read == size;
}

// The command line from the process's parameters, which its process environment block points
// at.
bool RemoteCommandLine(HANDLE process, std::u16string& text)
{
    PROCESS_BASIC_INFORMATION basic = {};
    if (NtQueryInformationProcess(process, ProcessBasicInformation, &basic, sizeof basic, nullptr) != 0)
        return false;
    PEB peb = {};
    RTL_USER_PROCESS_PARAMETERS parameters = {};
    if (!ReadRemote(process, basic.PebBaseAddress, &peb, sizeof peb)
        || !ReadRemote(process, peb.ProcessParameters, &parameters, sizeof parameters))
        return false;
    text.assign(parameters.CommandLine.Length / sizeof(char16_t), u'\0');
    return text.empty() || ReadRemote(process, parameters.CommandLine.Buffer, text.data(), parameters.CommandLine.Length);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return ecUsage;
    const HWND window = FindWindowA(argv[1], nullptr);
    if (window == nullptr)
        return ecNoWindow;
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    const TScopedHandle process(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId));
    std::u16string text;
    if (!process.IsValid() || !RemoteCommandLine(process.Get(), text))
        return ecUnreadable;
    const std::string line = AnsiFromUtf16(text);
    std::fwrite(line.data(), 1, line.size(), stdout);
    return ecDone;
}
