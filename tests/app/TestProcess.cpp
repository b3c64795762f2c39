/*
 * Starts a real child process with CreateProcessA and keeps its process and thread handles in
 * scoped handles. The child is built either from a program and its arguments or from a ready
 * command line, and it can start suspended. Waiting, the exit code, Resume and Kill all work
 * through those handles, and the destructor kills a child that is still running. FindProcessWindow
 * walks the top-level windows and returns the first one of a class that the given process id owns.
 */
#include "TestProcess.h"

#include <gtest/gtest.h>

TTestProcess::TTestProcess(const std::string& program, const std::vector<std::string>& arguments, TStart start)
{
    // Each piece is quoted so that a path with spaces stays one token: program C:\a b\x.exe with
    // argument -q gives "C:\a b\x.exe" "-q".
    std::string commandLine = "\"" + program + "\"";
    for (const std::string& argument : arguments)
        commandLine += " \"" + argument + "\"";
    Start(program, {commandLine, {}}, start);
}

TTestProcess::TTestProcess(const TCommandLine& commandLine, TStart start)
{
    Start({}, commandLine, start);
}

void TTestProcess::Start(const std::string& program, const TCommandLine& commandLine, TStart start)
{
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info = {};
    // CreateProcessA takes the command line as a writable char buffer, so it gets a copy that ends
    // in a NUL.
    std::vector<char> text(commandLine.Text.begin(), commandLine.Text.end());
    text.push_back('\0');
    const DWORD flags = start == TStart::Paused ? CREATE_SUSPENDED : 0;
    // A null program lets the system take the program from the command line's first token, and an
    // empty folder keeps this process's current folder.
    if (!CreateProcessA(program.empty() ? nullptr : program.c_str(), text.data(), nullptr, nullptr, FALSE, flags,
                        nullptr, commandLine.Folder.empty() ? nullptr : commandLine.Folder.c_str(), &startup, &info)) {
        ADD_FAILURE() << "cannot start " << commandLine.Text << ": error " << GetLastError();
        // On failure the handles stay invalid, so Started is false and WaitForExit reports the
        // process as ended.
        return;
    }
    FThread.Reset(info.hThread);
    FProcess.Reset(info.hProcess);
    FId = info.dwProcessId;
}

TTestProcess::~TTestProcess()
{
    if (Running())
        Kill();
}

void TTestProcess::Kill() const
{
    // The wait bounds the process's end before the handles are closed.
    TerminateProcess(FProcess.Get(), 99);
    WaitForExit(10000);
}

bool TTestProcess::WaitForExit(DWORD timeout) const
{
    // A process that never started counts as ended, so the destructor leaves it alone.
    return !FProcess.IsValid() || WaitForSingleObject(FProcess.Get(), timeout) == WAIT_OBJECT_0;
}

void TTestProcess::Resume() const
{
    ResumeThread(FThread.Get());
}

DWORD TTestProcess::ExitCode() const
{
    // If the query fails, the result is STILL_ACTIVE, the same as for a running process.
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(FProcess.Get(), &code);
    return code;
}

namespace {
struct TWindowSearch {
    const char* ClassName;
    DWORD ProcessId;
    HWND Found;
};

BOOL CALLBACK MatchProcessWindow(HWND window, LPARAM parameter)
{
    auto* search = reinterpret_cast<TWindowSearch*>(parameter);
    char name[256] = {};
    GetClassNameA(window, name, sizeof(name) - 1);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    // TRUE goes on with the enumeration, and the FALSE below stops it at the first match; class
    // names compare without case.
    if (process != search->ProcessId || lstrcmpiA(name, search->ClassName) != 0)
        return TRUE;
    search->Found = window;
    return FALSE;
}
} // namespace

HWND FindProcessWindow(const char* className, DWORD processId)
{
    TWindowSearch search = {className, processId, nullptr};
    EnumWindows(MatchProcessWindow, reinterpret_cast<LPARAM>(&search));
    return search.Found;
}
