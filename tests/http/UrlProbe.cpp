// Stands in for a web browser: appends its command line to the file named by
// VOKARO_URL_PROBE_OUT, one line per start.

#include <windows.h>

#include <cstdio>

int main()
{
    char path[MAX_PATH] = {};
    if (GetEnvironmentVariableA("VOKARO_URL_PROBE_OUT", path, MAX_PATH) == 0)
        return 1;
    FILE* file = std::fopen(path, "ab");
    if (file == nullptr)
        return 1;
    std::fprintf(file, "%s\n", GetCommandLineA());
    std::fclose(file);
    return 0;
}
