#pragma once
// Waiting for a program's file and starting programs.

#include "HelperText.h"

// Returns once the existing file at path can be opened for writing with no sharing: a file
// that runs as a program, or is held open by one, cannot. Messages to the helper are taken
// while it waits, and it sleeps between attempts.
void WaitUntilFree(const THelperText& path);

// Starts the program at path, in quotes, with the arguments after one blank, shown normally.
void StartProgram(const THelperText& path, const THelperText& arguments);
