/*
 * Checks, deletes and creates files and directories through the ANSI Win32 calls, and turns the
 * last error into text.
 */
#include "FileSystem.h"

#include <windows.h>

bool FileExists(const std::string& fileName)
{
    const DWORD attributes = GetFileAttributesA(fileName.c_str());
    // Anything that exists and is not a directory counts as a file.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool DirectoryExists(const std::string& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool DeleteFileAt(const std::string& fileName)
{
    return DeleteFileA(fileName.c_str()) != FALSE;
}

bool ForceDirectories(const std::string& path)
{
    // Only delimiters that are characters of their own: "\" may also end a double-byte one.
    std::string dir = path;
    // Trailing delimiters are stripped while the name part is empty, stopping at a drive colon:
    // "C:\a\b\" becomes "C:\a\b".
    while (!dir.empty() && dir.back() != ':' && ExtractFileName(dir).empty())
        dir.pop_back();
    if (dir.empty())
        return false;
    // A bare drive such as "C:" is taken as existing and is never created.
    if (dir.size() < 3 && dir.back() == ':')
        return true;
    if (DirectoryExists(dir))
        return true;
    const std::string parent = ExtractFileDir(dir);
    // Parents are made first, from the top down, by recursion.
    if (parent != dir && !parent.empty() && !ForceDirectories(parent))
        return false;
    // A failed create still succeeds when the directory exists by then.
    return CreateDirectoryA(dir.c_str(), nullptr) != FALSE || DirectoryExists(dir);
}

std::string LastErrorText()
{
    const DWORD code = GetLastError();
    char* text = nullptr;
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    // The system allocates the text; a failed lookup leaves it null, which gives an empty result.
    std::string result(text != nullptr ? text : "", length);
    LocalFree(text);
    // System messages end in a line break, which is trimmed here.
    while (!result.empty() && (result.back() == '\n' || result.back() == '\r' || result.back() == ' '))
        result.pop_back();
    return result;
}
