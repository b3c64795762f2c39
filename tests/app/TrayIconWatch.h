#pragma once
// Watches what clients started from now on, until the watch ends, hand the shell's
// notification area: a global hook loads the tray-icon spy into them as they create their
// first window.

#include <windows.h>

#include <string>
#include <vector>

#include "ScratchFolder.h"
#include "TrayIconRecord.h"

class TTrayIconWatch {
public:
    TTrayIconWatch();
    ~TTrayIconWatch();
    TTrayIconWatch(const TTrayIconWatch&) = delete;
    TTrayIconWatch& operator=(const TTrayIconWatch&) = delete;

    bool Hooked() const { return FHook != nullptr; }
    // True once a client took the spy in.
    bool Watching() const;
    std::vector<TTrayIconCall> Calls() const;
    // The hint of the last call that set one; empty when none did.
    std::string LastTip() const;

private:
    TScratchFolder FFolder;
    std::string FLogFileName;
    HMODULE FLibrary = nullptr;
    HHOOK FHook = nullptr;
};
