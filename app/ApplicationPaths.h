#pragma once
// The program's paths and names, computed once at module initialisation.

#include <string>

extern std::string AppPath;          // folder of the program file, with trailing backslash
extern std::string AppName;          // program name; the main window's caption once it exists
extern std::string SettingsFileName;
extern std::string AppBaseName;      // name of the running program file without extension
extern std::string IniFileName;
extern std::string UserDataPath;     // per-user data folder, or empty
extern std::string AllUsersDataPath; // all-users data folder, or empty
extern std::string SiteUrl;          // the service's site, set by the main window

// Computes the globals from fileName, or from the running program file when it is empty.
// Does nothing once AppName is set.
void SetApplicationPaths(const std::string& fileName = std::string());
// Computes the data folders and IniFileName from AppBaseName and creates the folders.
void InitApplicationDirectories();
