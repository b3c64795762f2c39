#pragma once
// The downloads in the program folder: ".uTMP" files, hidden and temporary until the helper
// puts them in place.

#include <string>
#include <vector>

// Whether two paths name files of the same name, ignoring letter case.
bool SameFileName(const std::string& path, const std::string& otherPath);

// Whether a file can be written at the path; a file created to find out is removed again.
bool CanCreateFile(const std::string& path);
// Writes the bytes as a new download; false when the file cannot be created or written whole.
bool WriteDownload(const std::string& path, const std::string& bytes);
// Deletes a download, whatever its attributes.
void DeleteDownload(const std::string& path);
// The names of the ".uTMP" files in the folder (with its trailing backslash).
std::vector<std::string> ListDownloads(const std::string& folder);
