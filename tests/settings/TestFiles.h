/*
 * Writes and reads in binary mode, so "\r\n" in a test's text reaches the file unchanged and comes
 * back byte for byte.
 */
#pragma once
// Whole-file reads and writes for the settings tests, and their scratch folders.

#include <windows.h>

#include <fstream>
#include <iterator>
#include <string>

#include "ScratchFolder.h"

inline void WriteTextFile(const std::string& fileName, const std::string& text)
{
    // The stream is a temporary, so it is closed and flushed at the end of this statement, before
    // the caller reads the file or hands it to the code under test.
    std::ofstream(fileName, std::ios::binary) << text;
}

inline std::string ReadTextFile(const std::string& fileName)
{
    std::ifstream file(fileName, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// True for a folder as well as a file, since only the attributes are asked for.
inline bool FileIsThere(const std::string& fileName)
{
    return GetFileAttributesA(fileName.c_str()) != INVALID_FILE_ATTRIBUTES;
}
