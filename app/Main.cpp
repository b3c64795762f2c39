#include <windows.h>

#include "UltraLibrary.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    const TUltraLibrary library;
    return 0;
}
