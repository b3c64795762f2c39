// What the self-upgrade helper costs while it waits for the program to end, and how soon it
// acts once the program has ended, against a plain polling loop (no pause between attempts)
// measured in the same run. Each round puts a program folder in the temporary directory whose
// program (a copy of this benchmark) runs and holds its file; the waiter under test waits for
// that file; the benchmark then measures the waiter's processor time over a fixed wait, ends the
// program and times the first rename the waiter makes in the folder.
//
// usage: UpgraderWaitBench [ROUNDS [WAIT-MS]]
//        UpgraderWaitBench --hold EVENT   (the program: runs until EVENT is set)
//        UpgraderWaitBench --poll PATH    (the baseline waiter)
//        UpgraderWaitBench --done         (the program started again: ends at once)

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Handle.h"

namespace {

double Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double ProcessorSeconds(HANDLE thread)
{
    FILETIME created, exited, kernel, user;
    if (!GetThreadTimes(thread, &created, &exited, &kernel, &user))
        return 0;
    const auto seconds = [](const FILETIME& time) {
        return (static_cast<uint64_t>(time.dwHighDateTime) << 32 | time.dwLowDateTime) / 1e7;
    };
    return seconds(kernel) + seconds(user);
}

bool CanOpenForWriting(const std::string& path)
{
    const TScopedHandle file(
        CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    return file.IsValid();
}

// The waiter as a plain loop: take the messages, try the file, try again at once; then make the
// same first move as the helper.
int Poll(const std::string& path)
{
    for (;;) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        if (CanOpenForWriting(path))
            break;
    }
    const std::string folder = path.substr(0, path.rfind('\\') + 1);
    MoveFileExA((folder + "data.txt.uTMP").c_str(), (folder + "data.txt").c_str(), MOVEFILE_REPLACE_EXISTING);
    return 0;
}

int Hold(const std::string& eventName)
{
    const TScopedHandle release(OpenEventA(SYNCHRONIZE, FALSE, eventName.c_str()));
    WaitForSingleObject(release.Get(), 60000);
    return 0;
}

struct TStarted {
    TScopedHandle Process;
    TScopedHandle Thread;
};

TStarted Start(const std::string& commandLine)
{
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info = {};
    std::vector<char> text(commandLine.begin(), commandLine.end());
    text.push_back('\0');
    if (!CreateProcessA(nullptr, text.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) {
        std::fprintf(stderr, "cannot start %s: error %lu\n", commandLine.c_str(), GetLastError());
        std::exit(2);
    }
    return {TScopedHandle(info.hProcess), TScopedHandle(info.hThread)};
}

std::string OwnPath()
{
    char path[MAX_PATH + 1] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return path;
}

struct TMeasure {
    double ProcessorShare; // of one processor, while waiting
    double ReactionMs;     // from the program's end to the waiter's first rename
};

// One round: the program runs, the waiter waits for waitMs, the program ends.
TMeasure Round(const std::string& waiterCommand, const std::string& folder, DWORD waitMs, int round)
{
    const std::string program = folder + "app.exe";
    CopyFileA(OwnPath().c_str(), program.c_str(), FALSE);
    const HANDLE data = CreateFileA((folder + "data.txt.uTMP").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    CloseHandle(data);
    DeleteFileA((folder + "data.txt").c_str());

    const std::string eventName = "vokaro-bench-hold-" + std::to_string(GetCurrentProcessId()) + "-"
                                  + std::to_string(round);
    const TScopedHandle release(CreateEventA(nullptr, TRUE, FALSE, eventName.c_str()));
    const TStarted holder = Start("\"" + program + "\" --hold " + eventName);
    while (CanOpenForWriting(program))
        Sleep(5);

    const TStarted waiter = Start(waiterCommand);
    Sleep(300); // the waiter starts and settles into its loop
    const double firstProcessor = ProcessorSeconds(waiter.Thread.Get());
    const double firstTime = Now();
    Sleep(waitMs);
    const double processor = ProcessorSeconds(waiter.Thread.Get()) - firstProcessor;
    const double elapsed = Now() - firstTime;

    const HANDLE change = FindFirstChangeNotificationA(folder.c_str(), FALSE, FILE_NOTIFY_CHANGE_FILE_NAME);
    SetEvent(release.Get());
    WaitForSingleObject(holder.Process.Get(), INFINITE);
    const double ended = Now();
    double reaction = -1;
    if (change != INVALID_HANDLE_VALUE && WaitForSingleObject(change, 10000) == WAIT_OBJECT_0)
        reaction = (Now() - ended) * 1000;
    if (change != INVALID_HANDLE_VALUE)
        FindCloseChangeNotification(change);
    WaitForSingleObject(waiter.Process.Get(), 10000);
    return {processor / elapsed, reaction};
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--hold")
        return Hold(argv[2]);
    if (argc == 3 && std::string(argv[1]) == "--poll")
        return Poll(argv[2]);
    if (argc == 2 && std::string(argv[1]) == "--done")
        return 0; // the program, started again by the helper after its work

    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const DWORD waitMs = argc > 2 ? static_cast<DWORD>(std::max(100, std::atoi(argv[2]))) : 2000;
    char temp[MAX_PATH + 1] = {};
    GetTempPathA(MAX_PATH, temp);
    const std::string folder = std::string(temp) + "vokaro-bench-" + std::to_string(GetCurrentProcessId()) + "\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    const std::string helperCommand = std::string(UPGRADER_EXE_PATH) + " " + folder + "app.exe +--done0";
    const std::string pollCommand = "\"" + OwnPath() + "\" --poll " + folder + "app.exe";

    std::vector<double> helperShare, helperReaction, pollShare, pollReaction;
    for (int round = 0; round < rounds; ++round) {
        const TMeasure poll = Round(pollCommand, folder, waitMs, 2 * round);
        const TMeasure helper = Round(helperCommand, folder, waitMs, 2 * round + 1);
        pollShare.push_back(poll.ProcessorShare);
        pollReaction.push_back(poll.ReactionMs);
        helperShare.push_back(helper.ProcessorShare);
        helperReaction.push_back(helper.ReactionMs);
        std::printf("round %d: polling loop %.1f%% of a processor, %.1f ms; helper %.2f%%, %.1f ms\n", round + 1,
                    poll.ProcessorShare * 100, poll.ReactionMs, helper.ProcessorShare * 100, helper.ReactionMs);
    }
    // The program the helper started last may still be on its way out.
    for (int attempt = 0; attempt < 50 && !RemoveDirectoryA(folder.c_str()); ++attempt) {
        for (const char* name : {"app.exe", "data.txt", "data.txt.uTMP"})
            DeleteFileA((folder + name).c_str());
        Sleep(100);
    }

    const double helperCpu = Median(helperShare), pollCpu = Median(pollShare);
    const double helperMs = Median(helperReaction), pollMs = Median(pollReaction);
    std::printf("\nmedians over %d rounds, %lu ms of waiting each:\n", rounds, waitMs);
    std::printf("  processor while waiting: helper %.2f%%, polling loop %.1f%% (helper/loop %.4f)\n",
                helperCpu * 100, pollCpu * 100, pollCpu > 0 ? helperCpu / pollCpu : 0.0);
    std::printf("  program end to first rename: helper %.1f ms, polling loop %.1f ms (helper/loop %.2f)\n", helperMs,
                pollMs, pollMs > 0 ? helperMs / pollMs : 0.0);
    return 0;
}
