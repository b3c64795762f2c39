/*
 * Reports the process's command line and the program's full file name.
 */
#include "Process.h"

#include <windows.h>

#include <vector>

std::string ProcessCommandLine()
{
    return GetCommandLineA();
}

std::string ProgramFileName()
{
    std::vector<char> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        // A result shorter than the buffer is whole; a full buffer may be cut short, so the buffer
        // doubles and the call repeats.
        if (length < buffer.size())
            return std::string(buffer.data(), length);
        buffer.resize(buffer.size() * 2);
    }
}
