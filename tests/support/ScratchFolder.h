#pragma once
// A fresh folder under the temporary directory for one test, removed with everything in it.

#include <windows.h>

#include <filesystem>
#include <string>

class TScratchFolder {
public:
    TScratchFolder()
    {
        static int serial = 0;
        char base[MAX_PATH + 1] = {};
        GetTempPathA(MAX_PATH, base);
        FPath = std::string(base) + "vokaro-test-" + std::to_string(GetCurrentProcessId()) + "-"
                + std::to_string(++serial) + "\\";
        CreateDirectoryA(FPath.c_str(), nullptr);
    }
    ~TScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(FPath, ignored);
    }
    TScratchFolder(const TScratchFolder&) = delete;
    TScratchFolder& operator=(const TScratchFolder&) = delete;

    // The folder's path with a trailing backslash.
    const std::string& Path() const { return FPath; }

private:
    std::string FPath;
};
