/*
 * Creates, probes, lists and deletes the ".uTMP" download files in a folder through the ANSI file
 * API. Every file this code creates gets the hidden and temporary attributes. DeleteDownload
 * therefore resets the attributes before it deletes, and WriteDownload relies on it to clear the
 * way for a new file.
 */
#include "DownloadFolder.h"

#include <windows.h>

#include "AsciiText.h"
#include "FileSystem.h"
#include "Handle.h"

namespace {

constexpr DWORD DownloadAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY;

} // namespace

bool SameFileName(const std::string& path, const std::string& otherPath)
{
    return SameTextAscii(ExtractFileName(path), ExtractFileName(otherPath));
}

bool CanCreateFile(const std::string& path)
{
    TScopedHandle file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, DownloadAttributes, nullptr));
    // This is read before the handle closes: with OPEN_ALWAYS, ERROR_ALREADY_EXISTS means the file
    // was already there, and only a file this call made is deleted again.
    const bool created = file.IsValid() && GetLastError() != ERROR_ALREADY_EXISTS;
    if (!file.IsValid())
        return false;
    // The handle was opened without sharing, so it is closed before the delete, which it would
    // otherwise block.
    file.Reset();
    if (created)
        DeleteFileA(path.c_str());
    return true;
}

bool WriteDownload(const std::string& path, const std::string& bytes)
{
    // An earlier file of the same name is removed first because CREATE_NEW fails when the file
    // exists.
    DeleteDownload(path);
    TScopedHandle file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, DownloadAttributes, nullptr));
    if (!file.IsValid())
        return false;
    DWORD written = 0;
    if (WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)
        && written == bytes.size())
        return true;
    // A short or failed write leaves no partial download: the handle is closed first, then the
    // file is removed.
    file.Reset();
    DeleteFileA(path.c_str());
    return false;
}

void DeleteDownload(const std::string& path)
{
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(path.c_str());
}

std::vector<std::string> ListDownloads(const std::string& folder)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    const HANDLE search = FindFirstFileA((folder + "*.uTMP").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        const std::string name = found.cFileName;
        // The pattern may also match through a short name; only the long name counts.
        const bool download = name.size() > 5 && AsciiUpperCase(name.substr(name.size() - 5)) == ".UTMP";
        if (download && !(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.push_back(name);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
}
