#include "UltraSystem.h"

#include <windows.h>

bool TUltraSysUtils::FileCanOpen(const std::string& fileName)
{
    // Opened and closed again at once, with nothing in between that could leave it open.
    const HFILE file = _lopen(fileName.c_str(), OF_READ);
    if (file == HFILE_ERROR)
        return false;
    _lclose(file);
    return true;
}
