#pragma once
// Putting a finished file in place of another in one step.

#include <string>

// Moves source onto target, replacing an existing target in one step, so that target is at any
// moment either the old file or the new one. False when the move fails; source then stays.
bool MoveFileOver(const std::string& source, const std::string& target);
