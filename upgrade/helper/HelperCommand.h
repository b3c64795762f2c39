#pragma once
// The helper's command line as the upgrade engine writes it: the helper's own path, the
// program's path (quoted, or unquoted and split at its blanks), then "+" with the restart
// parameters and, last, the method digit ("1" runs a setup program).

#include "HelperText.h"

enum class THelperRequest {
    ShowInformation, // nothing follows the helper's own path
    Upgrade,
    Unreadable // no program path, or a text beyond the capacity: nothing is to be touched
};

struct THelperCommand {
    THelperText CommandTail; // the arguments, each followed by one blank
    THelperText ProgramPath;
    THelperText ProgramDir; // up to and including the last "\"; empty without one
    THelperText RestartArgs;
    bool SetupMode;
};

// Arguments are cut at the bytes 1 to 32; a double quote opens a part that runs to the next
// one, blanks included, and the quotes are dropped. A quoted first argument is the program path
// whole; otherwise the path is every argument before the restart parameters, joined by one
// blank. The restart parameters start at the first later argument that begins with "+", so a
// "+" inside the path is part of it.
THelperRequest ReadHelperCommand(const char* commandLine, TLeadByteTest isLeadByte, THelperCommand& command);
