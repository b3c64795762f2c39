#pragma once
// The log a spy inside a running client writes (unless told another, the file named like the
// spy's library with ".log" added): one line per event, appended and closed at once so that a
// process that ends at any moment leaves every line whole.

#include <windows.h>

#include <cstdio>
#include <string>

// The module this code is linked into: the linker's symbol at its image base.
extern "C" IMAGE_DOS_HEADER __ImageBase;

inline std::string SpyLogFileName()
{
    char path[MAX_PATH + 1] = {};
    GetModuleFileNameA(reinterpret_cast<HMODULE>(&__ImageBase), path, MAX_PATH);
    return std::string(path) + ".log";
}

// Keeps the spy's library loaded until the process ends, once the client calls into it.
inline void PinSpy()
{
    HMODULE pinned = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                       reinterpret_cast<LPCSTR>(&__ImageBase), &pinned);
}

inline void AppendLogLine(const std::string& fileName, const std::string& line)
{
    if (FILE* file = std::fopen(fileName.c_str(), "ab")) {
        std::fputs((line + "\n").c_str(), file);
        std::fclose(file);
    }
}
