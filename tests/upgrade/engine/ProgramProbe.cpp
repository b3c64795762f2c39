// A program file with a version resource, served as an upgrade's program; it is never run.

#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    return 0;
}
