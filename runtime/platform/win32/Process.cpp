#include "Process.h"

#include <windows.h>

std::string ProcessCommandLine()
{
    return GetCommandLineA();
}
