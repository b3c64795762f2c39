/*
 * Finds the program the shell associates with a file extension, and opens web addresses with it or
 * through the shell. The extension's registry key names a file type, the type's shell verbs give a
 * command, and SplitShellCommand cuts that command down to its program path.
 */
#include "InternetUtils.h"
#include "InternetUtilsWin.h"

#include <shellapi.h>

#include "AsciiText.h"
#include "Registry.h"

namespace {

bool ContainsOpen(const std::string& verb)
{
    return AsciiLowerCase(verb).find("open") != std::string::npos;
}

std::string VerbCommand(const std::string& type, const std::string& verb)
{
    return TRegistryKey(HKEY_CLASSES_ROOT, type + "\\shell\\" + verb + "\\command").ReadString(nullptr);
}

// The command of the file type's "open" verb, else of its first verb whose name holds "open",
// else of the first verb that has one.
std::string OpenCommand(const std::string& type)
{
    // An "open" verb wins outright, even when its command reads empty.
    const TRegistryKey open(HKEY_CLASSES_ROOT, type + "\\shell\\open\\command");
    if (open.IsOpen())
        return open.ReadString(nullptr);
    const TRegistryKey shell(HKEY_CLASSES_ROOT, type + "\\shell");
    if (!shell.IsOpen())
        return {};
    const std::vector<std::string> verbs = shell.SubKeyNames();
    // Names are lowercased first, so "Open" or "OpenNew" match; the first match is returned even
    // when its command is empty, and the later loop is then skipped.
    for (const std::string& verb : verbs)
        if (ContainsOpen(verb))
            return VerbCommand(type, verb);
    for (const std::string& verb : verbs) {
        const std::string command = VerbCommand(type, verb);
        if (!command.empty())
            return command;
    }
    return {};
}

} // namespace

std::string GetAssociatedProgram(const std::string& extension)
{
    // No extension, or a lone dot, names no file type.
    if (extension.empty() || extension == ".")
        return {};
    const std::string type = TRegistryKey(HKEY_CLASSES_ROOT, extension).ReadString(nullptr);
    if (type.empty() || !TRegistryKey(HKEY_CLASSES_ROOT, type).IsOpen())
        return {};
    std::string command = OpenCommand(type);
    // The parameter text returned is dropped; only the program path stays in command.
    SplitShellCommand(command);
    return command;
}

void BrowseURL(const std::string& url, bool useAssociatedBrowser)
{
    const std::string address = BrowsableURL(url);
    if (address.empty())
        return;
    // With no associated program, the address itself goes to the shell, which picks its handler.
    const std::string program = useAssociatedBrowser ? GetAssociatedProgram(".html") : std::string();
    if (!program.empty())
        ShellExecuteA(GetDesktopWindow(), "open", program.c_str(), BrowserArgument(address).c_str(), nullptr,
                      SW_SHOWNORMAL);
    else
        ShellExecuteA(GetDesktopWindow(), "open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}
