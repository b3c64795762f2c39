/*
 * Fills the program's global path and name strings once per process. SetApplicationPaths derives
 * the names from a given file or from the running program, then calls InitApplicationDirectories.
 * That function computes the per-user and all-users data folders, named after AppBaseName, and
 * creates them when missing.
 */
#include "ApplicationPaths.h"

#include <windows.h>

#include "FileSystem.h"
#include "Process.h"
#include "UltraDirectories.h"
#include "UltraSystem.h"

std::string AppPath;
std::string AppName;
std::string SettingsFileName;
std::string AppBaseName;
std::string IniFileName;
std::string UserDataPath;
std::string AllUsersDataPath;
std::string SiteUrl;

namespace {

std::string NameWithoutExtension(const std::string& fileName)
{
    return ChangeFileExt(ExtractFileName(fileName), "");
}

// The folder for this program inside base, created when missing; empty when base is.
std::string DataFolderIn(const std::string& base)
{
    if (base.empty())
        return {};
    // For base "C:\Data" and AppBaseName "Client" the folder is "C:\Data\Client\".
    const std::string folder =
        TUltraSysUtils::IncludeTrailingBackslash(TUltraSysUtils::IncludeTrailingBackslash(base) + AppBaseName);
    if (!DirectoryExists(folder))
        ForceDirectories(folder);
    return folder;
}
} // namespace

void SetApplicationPaths(const std::string& fileName)
{
    // A non-empty AppName means the paths were computed already, so later calls change nothing
    // even when given a different fileName.
    if (!AppName.empty())
        return;
    const std::string programFile = ProgramFileName();
    const std::string file = fileName.empty() ? programFile : fileName;
    AppPath = ExtractFilePath(file);
    AppName = NameWithoutExtension(file);
    SettingsFileName = "Settings.ini";
    // This value is overwritten by InitApplicationDirectories, which derives IniFileName from
    // AppBaseName instead.
    IniFileName = ChangeFileExt(ExtractFileName(file), ".ini");
    // AppBaseName always comes from the running program file, even when fileName names another
    // file.
    AppBaseName = NameWithoutExtension(programFile);
    InitApplicationDirectories();
}

void InitApplicationDirectories()
{
    const TUltraDirectories directories(nullptr);
    UserDataPath = DataFolderIn(directories.ApplicationData());
    IniFileName = ChangeFileExt(AppBaseName, ".ini");
    std::string allUsers;
    // On a failed lookup allUsers is cleared, so DataFolderIn returns empty and AllUsersDataPath
    // stays empty.
    if (!TUltraDirectories::AllUsersProfileDirectory(allUsers))
        allUsers.clear();
    AllUsersDataPath = DataFolderIn(allUsers);
}
