/*
 * Starts programs and web addresses, either through the Windows shell or through a browser program
 * found by searching the drives. It also binds functions of system libraries when they are first
 * needed. OpenUrl picks the browser, and OpenUrlInBrowser falls back to RunProgram when that
 * program is missing. FindInternetExplorer relies on FindOnFirstDrive, whose result may name a
 * file that does not exist.
 */
#include "UltraShellModules.h"

#include <shellapi.h>

#include "Exceptions.h"
#include "FileSystem.h"
#include "UltraSystem.h"

void OpenUrl(const std::string& address, bool useShell, bool show)
{
    // With no browser named the shell opens the address.
    OpenUrlInBrowser(useShell ? std::string() : FindInternetExplorer(), address, show);
}

void OpenUrlInBrowser(const std::string& browser, const std::string& address, bool show)
{
    if (!FileExists(browser)) {
        // Also reached when FindOnFirstDrive found nothing and returned its drive Z candidate.
        RunProgram(address, "", "", SW_SHOWNORMAL);
        return;
    }
    // Quoted so that a program such as C:\Program.exe cannot stand in for the browser.
    const std::string commandLine = '"' + browser + "\" " + address;
    // The address follows the quoted browser path as it is, without quotes of its own.
    WinExec(commandLine.c_str(), show ? SW_SHOWNORMAL : SW_HIDE);
}

bool RunProgram(const std::string& file, const std::string& parameters, const std::string& verb,
                int showCommand)
{
    SHELLEXECUTEINFOA request{};
    request.cbSize = sizeof(request);
    request.fMask = SEE_MASK_DOENVSUBST | SEE_MASK_FLAG_NO_UI;
    request.lpFile = file.c_str();
    // Empty parameters or an empty verb reach the shell as null, which makes it use its default
    // verb.
    request.lpParameters = TUltraText::PCharOrNil(parameters);
    request.lpVerb = TUltraText::PCharOrNil(verb);
    request.nShow = showCommand;
    return ShellExecuteExA(&request) != FALSE;
}

std::string FindOnFirstDrive(const std::string& pathAfterDrive)
{
    std::string candidate;
    // Stops at the first hit; without one, the loop ends with candidate still holding the drive Z
    // path.
    for (char drive = 'C'; drive <= 'Z'; ++drive) {
        candidate = std::string(1, drive) + ':' + pathAfterDrive;
        if (FileExists(candidate))
            break;
    }
    return candidate;
}

std::string FindInternetExplorer()
{
    return FindOnFirstDrive("\\Program Files\\Internet Explorer\\iexplore.exe");
}

void LoadImportedFunction(FARPROC& address, const std::string& library, const std::string& function)
{
    // An address that is already set is kept, so repeated calls cost one null test.
    if (address != nullptr)
        return;
    // A library already loaded in the process is found without loading it again.
    HMODULE module = GetModuleHandleA(library.c_str());
    // Never freed: the address stays in use for the life of the process.
    if (module == nullptr)
        module = LoadLibraryA(library.c_str());
    if (module == nullptr)
        throw Exception(Format("Library not found: %s", library.c_str()));
    address = GetProcAddress(module, function.c_str());
    if (address == nullptr)
        throw Exception(Format("Function not found: %s.%s", library.c_str(), function.c_str()));
}
