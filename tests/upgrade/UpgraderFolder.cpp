#include "UpgraderFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "TestFiles.h"

std::string StandInImage(const std::string& tag)
{
    return ReadTextFile(STANDIN_EXE_PATH) + "\nTAG=" + tag;
}

std::string Describe(const std::string& bytes)
{
    // The image prefix is read once, on the first call, and kept for the rest of the process.
    static const std::string image = ReadTextFile(STANDIN_EXE_PATH) + "\nTAG=";
    if (bytes.compare(0, image.size(), image) == 0)
        return "image " + bytes.substr(image.size());
    if (bytes.size() <= 64)
        return bytes;
    return "<" + std::to_string(bytes.size()) + " bytes>";
}

TProgramFolder::TProgramFolder(const std::string& name) : FPath(FScratch.Path() + name + "\\")
{
    CreateDirectoryA(FPath.c_str(), nullptr);
}

void TProgramFolder::Put(const std::string& name, const std::string& bytes, DWORD attributes) const
{
    const std::string path = PathOf(name);
    // Clearing the attributes first lets the rewrite go through over a file that an earlier Put
    // left hidden or read-only.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    SetFileAttributesA(path.c_str(), attributes);
}

std::string TProgramFolder::Get(const std::string& name) const
{
    return Exists(name) ? ReadTextFile(PathOf(name)) : "<missing>";
}

bool TProgramFolder::Exists(const std::string& name) const
{
    return Attributes(name) != INVALID_FILE_ATTRIBUTES;
}

DWORD TProgramFolder::Attributes(const std::string& name) const
{
    return GetFileAttributesA(PathOf(name).c_str());
}

std::vector<std::string> TProgramFolder::Listing(const std::string& pattern) const
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    const HANDLE search = FindFirstFileA(PathOf(pattern).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        // Directory entries, such as "." and "..", are left out.
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
            names.push_back(found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
}

std::vector<std::string> TProgramFolder::Log() const
{
    std::istringstream text(ReadTextFile(PathOf("standin.log")));
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    return lines;
}

bool TProgramFolder::WaitForLog(size_t lines, DWORD timeout) const
{
    return WaitUntil([&] { return Log().size() >= lines; }, timeout);
}

std::string HelperCommandLine(const std::string& programPath, const std::string& restartParams, char methodDigit,
                              bool quoted, const std::string& helperPath)
{
    const auto quote = [quoted](const std::string& path) { return quoted ? "\"" + path + "\"" : path; };
    // Example: program C:\P\app.exe, parameters "/afterupgrade", digit '0', unquoted gives "helper
    // C:\P\app.exe +/afterupgrade0". The digit follows the parameters with no blank.
    return quote(helperPath) + " " + quote(programPath) + " +" + restartParams + methodDigit;
}
