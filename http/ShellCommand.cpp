#include "InternetUtils.h"

#include "AsciiText.h"
#include "TextHelpers.h"

namespace {

// A path component ends at a "\" or ":" character.
size_t NameStart(const std::string& path)
{
    return PastLastCharacterOf(path, "\\:");
}

// The text from the last "." of the last path component; empty when it has none.
std::string FileExtension(const std::string& path)
{
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot < NameStart(path))
        return std::string();
    return path.substr(dot);
}

// A quoted program path: the quotes are dropped and what follows is the parameter text.
// False when the command holds no pair of quotes (a lone quote is dropped all the same).
bool SplitQuoted(std::string& command, std::string& parameters)
{
    const size_t open = command.find('"');
    if (open == std::string::npos)
        return false;
    command.erase(open, 1);
    const size_t close = command.find('"');
    if (close == std::string::npos)
        return false;
    command.erase(close, 1);
    if (open == 0) {
        parameters = Trim(command.substr(close));
        for (int quote = 0; quote < 2; ++quote) {
            const size_t position = parameters.find('"');
            if (position != std::string::npos)
                parameters.erase(position, 1);
        }
        command.erase(close);
    } else {
        // The blank before the opening quote goes with the parameters' cut.
        parameters = command.substr(open);
        command.erase(open - 1);
    }
    return true;
}

// An unquoted command: the program ends where a switch, a path argument, a comma or a
// placeholder begins, unless that would cut a program name off its extension.
void SplitUnquoted(std::string& command, std::string& parameters)
{
    const std::string saved = command;
    const struct {
        const char* separator;
        unsigned flags;
    } splits[] = {{" -", SeparatorToRight}, {" /", SeparatorToRight}, {" \\", SeparatorToRight},
                  {",", 0},               {" %", SeparatorToRight}};
    for (const auto& split : splits) {
        if (!parameters.empty())
            break;
        std::string left;
        std::string right;
        SplitAtSeparator(split.separator, command, false, split.flags, left, right);
        if (!FileExtension(command).empty() && FileExtension(left).empty())
            continue;
        command = left;
        parameters = right;
    }
    // A library run through rundll: the library and its entry point are the program.
    if (AsciiUpperCase(FileExtension(command)) == ".DLL" &&
        AsciiUpperCase(command).find("RUNDLL") != std::string::npos) {
        const size_t nameStart = NameStart(saved);
        std::string name;
        SplitAtSeparator(" ", saved.substr(nameStart), false, 0, name, parameters);
        command = saved.substr(0, nameStart) + name;
    }
}

} // namespace

std::string SplitShellCommand(std::string& command)
{
    command = Trim(command);
    std::string parameters;
    if (command.empty())
        return parameters;
    if (!SplitQuoted(command, parameters))
        SplitUnquoted(command, parameters);
    command = Trim(command);
    return Trim(parameters);
}
