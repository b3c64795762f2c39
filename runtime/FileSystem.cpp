/*
 * Splits path strings into directory, name and extension. Every helper goes through FindNameParts,
 * which walks the name once, keeps each double-byte character whole, and records where the last
 * component begins and where its last dot is.
 */
#include "FileSystem.h"

#include <string_view>

#include "CodePage.h"

namespace {
constexpr std::string_view PathDelimiters = "\\/:";

// Where the last component of fileName starts and where its last "." is (npos for none),
// found character by character: the second byte of a double-byte character may be a "\".
struct TNameParts {
    size_t Start = 0;
    size_t Dot = std::string::npos;
};

// A delimiter resets Dot, so a dot inside a directory never counts as the extension. For "a.b\c",
// Start ends at 4 and Dot at npos.
TNameParts FindNameParts(const std::string& fileName)
{
    TNameParts parts;
    for (size_t position = 0; position < fileName.size();) {
        // A lead byte that is the very last byte falls through and is tested as an ordinary single
        // character.
        if (IsLeadByte(fileName[position]) && position + 1 < fileName.size()) {
            position += 2;
            continue;
        }
        const char c = fileName[position++];
        if (PathDelimiters.find(c) != std::string_view::npos) {
            parts.Start = position;
            parts.Dot = std::string::npos;
        } else if (c == '.') {
            parts.Dot = position - 1;
        }
    }
    return parts;
}
} // namespace

std::string ExtractFilePath(const std::string& fileName)
{
    return fileName.substr(0, FindNameParts(fileName).Start);
}

std::string ExtractFileDir(const std::string& fileName)
{
    std::string dir = ExtractFilePath(fileName);
    // A lone "\" or a drive root such as "C:\", whose slash follows ':', keeps its slash.
    // "C:\dir\" becomes "C:\dir".
    const bool isRoot = dir.size() == 1 || (dir.size() >= 2 && dir[dir.size() - 2] == ':');
    if (!dir.empty() && (dir.back() == '\\' || dir.back() == '/') && !isRoot)
        dir.pop_back();
    return dir;
}

std::string ExtractFileName(const std::string& fileName)
{
    return fileName.substr(FindNameParts(fileName).Start);
}

std::string ChangeFileExt(const std::string& fileName, const std::string& extension)
{
    const TNameParts parts = FindNameParts(fileName);
    // For "a.txt" with ".bak" the result is "a.bak". A name without a dot just gets the extension
    // appended, and "a." becomes "a" plus the extension.
    const size_t end = parts.Dot != std::string::npos ? parts.Dot : fileName.size();
    return fileName.substr(0, end) + extension;
}
