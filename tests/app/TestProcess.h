#pragma once
// Real processes for the tests, ended when the test ends, and what they leave behind.

#include <windows.h>

#include <string>
#include <vector>

#include "Handle.h"
#include "TestFiles.h"

enum class TStart { Running, Paused };

// A command line as it stands, unquoted switches and all, and the folder to start it in (the
// test's own when empty).
struct TCommandLine {
    std::string Text;
    std::string Folder;
};

class TTestProcess {
public:
    // Starts program with the arguments, each quoted; fails the test when it cannot start. A
    // paused process runs once Resume is called.
    TTestProcess(const std::string& program, const std::vector<std::string>& arguments,
                 TStart start = TStart::Running);
    explicit TTestProcess(const TCommandLine& commandLine, TStart start = TStart::Running);
    ~TTestProcess();
    TTestProcess(const TTestProcess&) = delete;
    TTestProcess& operator=(const TTestProcess&) = delete;

    bool Started() const { return FProcess.IsValid(); }
    DWORD Id() const { return FId; }
    // True once the process has ended within timeout milliseconds.
    bool WaitForExit(DWORD timeout) const;
    bool Running() const { return !WaitForExit(0); }
    DWORD ExitCode() const;
    void Resume() const;
    void Kill() const;
    HANDLE Handle() const { return FProcess.Get(); }

private:
    void Start(const std::string& program, const TCommandLine& commandLine, TStart start);

    TScopedHandle FProcess;
    TScopedHandle FThread;
    DWORD FId = 0;
};

// Polls condition every 50 ms until it holds or timeout milliseconds have passed.
template <class Condition>
bool WaitUntil(Condition condition, DWORD timeout)
{
    const ULONGLONG end = GetTickCount64() + timeout;
    while (!condition()) {
        if (GetTickCount64() >= end)
            return false;
        Sleep(50);
    }
    return true;
}
// The first top-level window of the class that belongs to the process, or null.
HWND FindProcessWindow(const char* className, DWORD processId);
