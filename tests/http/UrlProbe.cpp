// Stands in for a web browser: appends the arguments it was given to the file named by
// VOKARO_URL_PROBE_OUT, one line per start: their number, then each after a "|".

#include <windows.h>

#include <cstdio>

int main(int argc, char** argv)
{
    char path[MAX_PATH] = {};
    if (GetEnvironmentVariableA("VOKARO_URL_PROBE_OUT", path, MAX_PATH) == 0)
        return 1;
    FILE* file = std::fopen(path, "ab");
    if (file == nullptr)
        return 1;
    std::fprintf(file, "%d", argc - 1);
    for (int i = 1; i < argc; ++i)
        std::fprintf(file, "|%s", argv[i]);
    std::fprintf(file, "\n");
    std::fclose(file);
    return 0;
}
