#include "Process.h"

#include <fstream>
#include <iterator>
#include <limits.h>
#include <unistd.h>

// Linux keeps the arguments apart; they are joined back the way a Windows command line
// would carry them, each argument in double quotes.
std::string ProcessCommandLine()
{
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    const std::string raw((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::string commandLine;
    size_t start = 0;
    while (start < raw.size()) {
        size_t end = raw.find('\0', start);
        if (end == std::string::npos)
            end = raw.size();
        if (!commandLine.empty())
            commandLine += ' ';
        commandLine += '"' + raw.substr(start, end - start) + '"';
        start = end + 1;
    }
    return commandLine;
}

std::string ProgramFileName()
{
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    return length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string();
}
