// The memory of a running program as Windows counts it, from GetProcessMemoryInfo: its commit
// charge (the private memory committed for it alone, "private bytes") and its working set. The
// program is named by its executable's full path; every running process started from that file
// is reported, one line each:
//
//   pid=<id> commit=<bytes> private_usage=<bytes> working_set=<bytes> peak_working_set=<bytes>
//
// commit is PagefileUsage and private_usage is PrivateUsage: Windows gives both the same value;
// Wine fills only the first.
//
// usage: MemoryProbe.exe EXE-PATH   (exit code 1 when no such process runs, 2 on bad usage)

#include <windows.h>
#include <psapi.h>
#include <tlhelp32.h>

#include <cstdio>
#include <string>

#include "Handle.h"

namespace {
std::string ImagePath(HANDLE process)
{
    char path[MAX_PATH * 2];
    DWORD size = sizeof path;
    return QueryFullProcessImageNameA(process, 0, path, &size) ? std::string(path, size) : std::string();
}

// Whether the two paths name one file, letter case aside.
bool SamePath(const std::string& a, const std::string& b)
{
    return CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, a.c_str(), static_cast<int>(a.size()), b.c_str(),
                          static_cast<int>(b.size())) == CSTR_EQUAL;
}

bool Report(DWORD id, const std::string& wanted)
{
    TScopedHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_VM_READ, FALSE, id));
    if (!process.IsValid() || !SamePath(ImagePath(process.Get()), wanted))
        return false;
    PROCESS_MEMORY_COUNTERS_EX counters = {};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(process.Get(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                              sizeof counters))
        return false;
    std::printf("pid=%lu commit=%lu private_usage=%lu working_set=%lu peak_working_set=%lu\n", id,
                static_cast<unsigned long>(counters.PagefileUsage),
                static_cast<unsigned long>(counters.PrivateUsage),
                static_cast<unsigned long>(counters.WorkingSetSize),
                static_cast<unsigned long>(counters.PeakWorkingSetSize));
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    char full[MAX_PATH * 2];
    const DWORD length = GetFullPathNameA(argv[1], sizeof full, full, nullptr);
    if (length == 0 || length >= sizeof full)
        return 2;
    TScopedHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot.IsValid())
        return 1;
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    bool found = false;
    for (BOOL more = Process32First(snapshot.Get(), &entry); more; more = Process32Next(snapshot.Get(), &entry))
        found = Report(entry.th32ProcessID, full) || found;
    std::fflush(stdout);
    return found ? 0 : 1;
}
