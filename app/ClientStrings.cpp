/*
 * Reads one string resource of the running module into a 512-byte buffer. A missing resource makes
 * LoadStringA return 0, which gives an empty string.
 */
#include "ClientStrings.h"

#include <windows.h>

std::string LoadResourceString(unsigned id)
{
    char text[512] = {};
    const int length = LoadStringA(GetModuleHandleA(nullptr), id, text, sizeof(text));
    return std::string(text, length > 0 ? static_cast<size_t>(length) : 0);
}
