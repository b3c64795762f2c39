/*
 * Lets a harness hold the helper at fixed points. OpenCheckpoints must run first to open both
 * named events from the environment variable; until then, PassCheckpoint does nothing.
 */
#include "Checkpoints.h"

#include <windows.h>

#include "HelperText.h"

namespace {

HANDLE Reached;
HANDLE Go;
THelperText EventName;

HANDLE OpenNamedEvent(unsigned baseLength, const char* suffix)
{
    // Cuts back to the base name so that the ".go" name does not keep the ".reached" suffix.
    EventName.Cut(baseLength);
    if (!EventName.Append(suffix))
        return nullptr;
    return OpenEventA(EVENT_MODIFY_STATE | SYNCHRONIZE, FALSE, EventName.Chars);
}

} // namespace

void OpenCheckpoints()
{
    const DWORD length = GetEnvironmentVariableA("VOKARO_UPGRADER_CHECKPOINTS", EventName.Chars, 256);
    // A missing variable (0) or one that does not fit (256 or more) leaves both handles null.
    if (length == 0 || length >= 256)
        return;
    EventName.Length = length;
    Reached = OpenNamedEvent(length, ".reached");
    Go = OpenNamedEvent(length, ".go");
}

void PassCheckpoint()
{
    if (Reached != nullptr && Go != nullptr)
        SignalObjectAndWait(Reached, Go, INFINITE, FALSE);
}
