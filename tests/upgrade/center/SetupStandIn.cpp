// Stands in for a downloaded setup program: appends the command line it was started with to
// "setup-command.txt" beside itself, and installs "Vokaro.new" from its folder as "Vokaro.exe"
// when that file came with it (without it, it installs nothing).

#include <windows.h>

#include <cstring>
#include <string>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    char path[MAX_PATH + 1] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    const std::string file = path;
    const std::string folder = file.substr(0, file.rfind('\\') + 1);

    const HANDLE log = CreateFileA((folder + "setup-command.txt").c_str(), FILE_APPEND_DATA, 0, nullptr, OPEN_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
    if (log == INVALID_HANDLE_VALUE)
        return 1;
    const std::string line = std::string(GetCommandLineA()) + "\r\n";
    DWORD written = 0;
    WriteFile(log, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    CloseHandle(log);

    const std::string payload = folder + "Vokaro.new";
    if (GetFileAttributesA(payload.c_str()) == INVALID_FILE_ATTRIBUTES)
        return 0;
    return MoveFileExA(payload.c_str(), (folder + "Vokaro.exe").c_str(), MOVEFILE_REPLACE_EXISTING) ? 0 : 2;
}
