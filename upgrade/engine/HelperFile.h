#pragma once
// The self-upgrade helper as a file: written out of the program's resource "UPHELPER", checked
// to hold exactly that image, and kept open against writers until it has been started, so that
// the file started is the file written.

#include <windows.h>

#include <string>

#include "Handle.h"

// Where the helper is written: the user's own temporary directory followed by "Upgrader.exe",
// fixed at the first use. The setter is for a program (or a test) that needs another place.
const std::string& SelfUpgraderPath();
void SetSelfUpgraderPath(const std::string& path);

class THelperFile {
public:
    // Writes the resource of the module to SelfUpgraderPath and checks the file; Written()
    // tells whether both succeeded.
    explicit THelperFile(HMODULE module);
    THelperFile(const THelperFile&) = delete;
    THelperFile& operator=(const THelperFile&) = delete;

    bool Written() const { return FHeld.IsValid(); }
    const std::string& Path() const { return FPath; }
    // The command line: the helper's path and the program's path, both quoted, then the
    // argument. Starts it once: false when the helper was not written, could not be started,
    // or was started already.
    bool Start(const std::string& programPath, const std::string& argument);

private:
    std::string FPath;
    // Open for reading with only readers let in, from the check until the start.
    TScopedHandle FHeld;
};

// The helper's command line for the given paths and argument.
std::string HelperCommandLine(const std::string& helperPath, const std::string& programPath,
                              const std::string& argument);
