/*
 * Replaces target, returning only once the move is on the disk.
 */
#include "FileMove.h"

#include <windows.h>

bool MoveFileOver(const std::string& source, const std::string& target)
{
    return MoveFileExA(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
}
