#include "FileSystem.h"

namespace {
const char* const PathDelimiters = "\\/:";

size_t NameStart(const std::string& fileName)
{
    const size_t last = fileName.find_last_of(PathDelimiters);
    return last == std::string::npos ? 0 : last + 1;
}
} // namespace

std::string ExtractFilePath(const std::string& fileName)
{
    return fileName.substr(0, NameStart(fileName));
}

std::string ExtractFileDir(const std::string& fileName)
{
    std::string dir = ExtractFilePath(fileName);
    const bool isRoot = dir.size() == 1 || (dir.size() >= 2 && dir[dir.size() - 2] == ':');
    if (!dir.empty() && (dir.back() == '\\' || dir.back() == '/') && !isRoot)
        dir.pop_back();
    return dir;
}

std::string ExtractFileName(const std::string& fileName)
{
    return fileName.substr(NameStart(fileName));
}

std::string ChangeFileExt(const std::string& fileName, const std::string& extension)
{
    const size_t start = NameStart(fileName);
    const size_t dot = fileName.rfind('.');
    const size_t end = dot != std::string::npos && dot >= start ? dot : fileName.size();
    return fileName.substr(0, end) + extension;
}
