#pragma once
// Scratch folders and whole-file reads and writes for the settings tests.

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// A fresh folder under the temporary directory, with a trailing backslash, removed with
// everything in it.
class TScratchFolder {
public:
    TScratchFolder()
    {
        static int serial = 0;
        char base[MAX_PATH + 1] = {};
        GetTempPathA(MAX_PATH, base);
        FPath = std::string(base) + "vokaro-settings-" + std::to_string(GetCurrentProcessId()) + "-"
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

    const std::string& Path() const { return FPath; }

private:
    std::string FPath;
};

inline void WriteTextFile(const std::string& fileName, const std::string& text)
{
    std::ofstream(fileName, std::ios::binary) << text;
}

inline std::string ReadTextFile(const std::string& fileName)
{
    std::ifstream file(fileName, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

inline bool FileIsThere(const std::string& fileName)
{
    return GetFileAttributesA(fileName.c_str()) != INVALID_FILE_ATTRIBUTES;
}
