// Stands in for the web browser: writes the show command it was given and its command line
// into a file beside itself, "<program>.started", which appears complete or not at all.

#include <windows.h>

#include <fstream>
#include <string>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    char program[MAX_PATH + 1] = {};
    if (GetModuleFileNameA(nullptr, program, MAX_PATH) == 0)
        return 2;
    STARTUPINFOA startup{};
    GetStartupInfoA(&startup);
    const int show = (startup.dwFlags & STARTF_USESHOWWINDOW) != 0 ? startup.wShowWindow : -1;
    const std::string written = std::string(program) + ".writing";
    std::ofstream(written, std::ios::binary) << show << '\n' << GetCommandLineA();
    return MoveFileA(written.c_str(), (std::string(program) + ".started").c_str()) ? 0 : 3;
}
