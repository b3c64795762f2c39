#pragma once
// Small owners for the Windows-only tests: a kernel handle and a scratch directory.

#include <windows.h>

#include <filesystem>
#include <memory>
#include <string>

struct THandleCloser {
    void operator()(HANDLE handle) const
    {
        if (handle != INVALID_HANDLE_VALUE)
            CloseHandle(handle);
    }
};
using THandle = std::unique_ptr<void, THandleCloser>;

// A fresh directory under the temporary directory, removed with everything in it.
class TScratchDirectory {
public:
    TScratchDirectory()
    {
        static int serial = 0;
        char base[MAX_PATH + 1] = {};
        GetTempPathA(MAX_PATH, base);
        FPath = std::string(base) + "vokaro-" + std::to_string(GetCurrentProcessId()) + "-"
                + std::to_string(++serial);
        CreateDirectoryA(FPath.c_str(), nullptr);
    }
    ~TScratchDirectory()
    {
        std::error_code ignored;
        std::filesystem::remove_all(FPath, ignored);
    }
    TScratchDirectory(const TScratchDirectory&) = delete;
    TScratchDirectory& operator=(const TScratchDirectory&) = delete;

    const std::string& Path() const { return FPath; }
    std::string PathOf(const std::string& name) const { return FPath + "\\" + name; }

private:
    std::string FPath;
};
