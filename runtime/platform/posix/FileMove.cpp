/*
 * Replaces target with source in one rename, which is atomic within one filesystem.
 */
#include "FileMove.h"

#include <cstdio>

bool MoveFileOver(const std::string& source, const std::string& target)
{
    return std::rename(source.c_str(), target.c_str()) == 0;
}
