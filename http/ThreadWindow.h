#pragma once
// The hidden window that every event thread of the process shares. Workers send it calls that
// must run on the thread that owns it (the user-interface thread); it exists while at least
// one event thread does.

#include <windows.h>

constexpr UINT ThreadWindowExecuteMessage = 0x8FFF;
constexpr UINT ThreadWindowDestroyMessage = 0x8FFE;

// A call carried to the window's thread by ThreadWindowExecuteMessage.
class TThreadWindowCall {
public:
    virtual void RunOnWindowThread() = 0;

protected:
    ~TThreadWindowCall() = default;
};

// Counts one more user of the window; the first one creates it on the calling thread. The
// window runs only calls of registered users: a message naming anything else does nothing.
void RegisterThreadWindowUser(TThreadWindowCall& call);
// Counts one user less; the last one has the window destroyed through a posted message.
void UnregisterThreadWindowUser(TThreadWindowCall& call);
// The window, or null while no event thread exists.
HWND ThreadWindowHandle();
// Runs the call on the window's thread and returns when it has run.
void SendThreadWindowCall(TThreadWindowCall& call);
