// Stands in for the program an upgrade replaces. Each start appends one line to standin.log
// beside it: its file name, the tag at the end of its own file (the test marks old and new
// copies so), and its arguments. With an argument "/hold:NAME" it runs until the event NAME is
// set, holding its own file the way a running program does.

#include <windows.h>

#include <fstream>
#include <iterator>
#include <string>

#include "Handle.h"

namespace {

std::string OwnPath()
{
    char path[MAX_PATH + 1] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return path;
}

// The text after the last "\nTAG=" of the file; "-" when it carries none.
std::string FileTag(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const size_t marker = bytes.rfind("\nTAG=");
    return marker == std::string::npos ? "-" : bytes.substr(marker + 5);
}

// The arguments: the command line after the program's own path, quoted or not.
std::string Arguments()
{
    const char* cursor = GetCommandLineA();
    const char end = *cursor == '"' ? '"' : ' ';
    if (*cursor == '"')
        ++cursor;
    while (*cursor != '\0' && *cursor != end)
        ++cursor;
    if (*cursor == '"')
        ++cursor;
    while (*cursor == ' ')
        ++cursor;
    return cursor;
}

void AppendLine(const std::string& logPath, const std::string& line)
{
    const TScopedHandle log(CreateFileA(logPath.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                        OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    WriteFile(log.Get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    const std::string path = OwnPath();
    const size_t slash = path.rfind('\\');
    const std::string arguments = Arguments();
    AppendLine(path.substr(0, slash + 1) + "standin.log",
               path.substr(slash + 1) + "|" + FileTag(path) + "|" + arguments + "\n");

    const size_t hold = arguments.find("/hold:");
    if (hold != std::string::npos) {
        const std::string name = arguments.substr(hold + 6, arguments.find(' ', hold) - hold - 6);
        const TScopedHandle release(OpenEventA(SYNCHRONIZE, FALSE, name.c_str()));
        WaitForSingleObject(release.Get(), 60000);
    }
    return 0;
}
