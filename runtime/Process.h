#pragma once
// The running process as the platform describes it.

#include <string>

// The whole command line the process was started with, program path first.
std::string ProcessCommandLine();

// The full path of the running program's executable file.
std::string ProgramFileName();
