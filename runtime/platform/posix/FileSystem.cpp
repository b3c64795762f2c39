/*
 * Checks, deletes and creates files and directories through stat, unlink and mkdir.
 */
#include "FileSystem.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {
bool HasMode(const std::string& path, mode_t kind)
{
    struct stat info;
    // Because stat follows symbolic links, a link to a directory counts as a directory.
    return stat(path.c_str(), &info) == 0 && (info.st_mode & S_IFMT) == kind;
}
} // namespace

bool FileExists(const std::string& fileName)
{
    return HasMode(fileName, S_IFREG);
}

bool DirectoryExists(const std::string& path)
{
    return HasMode(path, S_IFDIR);
}

bool DeleteFileAt(const std::string& fileName)
{
    return unlink(fileName.c_str()) == 0;
}

bool ForceDirectories(const std::string& path)
{
    std::string dir = path;
    // Trailing slashes go, but a lone "/" stays: "/a/b//" becomes "/a/b".
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    if (dir.empty())
        return false;
    if (DirectoryExists(dir))
        return true;
    const std::string parent = ExtractFileDir(dir);
    // Parents are made first, from the top down, by recursion.
    if (parent != dir && !parent.empty() && !ForceDirectories(parent))
        return false;
    // A mkdir that fails still succeeds when the directory exists by then.
    return mkdir(dir.c_str(), 0755) == 0 || DirectoryExists(dir);
}

std::string LastErrorText()
{
    return std::strerror(errno);
}
