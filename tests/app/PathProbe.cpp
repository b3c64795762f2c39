// Computes the application paths in a process of its own and writes them to a file, one
// "Name=value" line each, so that copies of this program under different names show the paths
// that name gives.
//
//   PathProbe OUTPUT [PROGRAM-PATH]

#include <cstdio>
#include <string>

#include "ApplicationPaths.h"

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    SetApplicationPaths(argc > 2 ? argv[2] : "");
    FILE* file = std::fopen(argv[1], "wb");
    if (file == nullptr)
        return 3;
    const std::pair<const char*, const std::string*> values[] = {
        {"AppPath", &AppPath},         {"AppName", &AppName},           {"AppBaseName", &AppBaseName},
        {"IniFileName", &IniFileName}, {"SettingsFileName", &SettingsFileName},
        {"UserDataPath", &UserDataPath}, {"AllUsersDataPath", &AllUsersDataPath},
    };
    for (const auto& [name, value] : values)
        std::fprintf(file, "%s=%s\n", name, value->c_str());
    std::fclose(file);
    return 0;
}
