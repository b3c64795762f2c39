/*
 * Asks the system's active code page whether a byte starts a double-byte character.
 */
#include "CodePage.h"

#include <windows.h>

bool IsLeadByte(char byte)
{
    return IsDBCSLeadByte(static_cast<BYTE>(byte)) != FALSE;
}
