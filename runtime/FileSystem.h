#pragma once
// File-system queries and path helpers. The platform part sits behind these functions.

#include <string>

bool FileExists(const std::string& fileName);
bool DirectoryExists(const std::string& path);
bool DeleteFileAt(const std::string& fileName);
// Creates every missing level of path; false when a level cannot be created.
bool ForceDirectories(const std::string& path);
// The text of the platform's last error.
std::string LastErrorText();

// Path helpers; "\", "/" and ":" all end a path component. Paths are walked character by
// character in the system code page, so a double-byte character ending in 0x5C stays whole.
std::string ExtractFilePath(const std::string& fileName); // up to and including the last delimiter
std::string ExtractFileDir(const std::string& fileName);  // the same, without a trailing slash
std::string ExtractFileName(const std::string& fileName);
std::string ChangeFileExt(const std::string& fileName, const std::string& extension);
