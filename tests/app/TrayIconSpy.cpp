// Loaded into the processes of the desktop by a global CBT hook. In a client (a process whose
// program file is named Vokaro.exe) started with the log variable of TrayIconRecord.h set, it
// takes over the program's import of Shell_NotifyIconA at the first window the client creates,
// before its tray icon exists, writes "watching", and from then on writes every call down
// before handing it on to the shell. Elsewhere it does nothing.

#include <windows.h>
#include <shellapi.h>

#include <cstring>
#include <string>

#include "SpyLog.h"
#include "TrayIconRecord.h"

namespace {
using TNotifyIcon = BOOL(WINAPI*)(DWORD, PNOTIFYICONDATAA);

TNotifyIcon ShellNotifyIcon = nullptr;
std::string LogFileName;

BOOL WINAPI RecordedNotifyIcon(DWORD message, PNOTIFYICONDATAA data)
{
    if (data != nullptr)
        AppendLogLine(LogFileName, TrayIconCallLine(message, *data));
    return ShellNotifyIcon(message, data);
}

// A client started while the log variable was set: its log's name is taken from it.
bool IsWatchedClient()
{
    char path[MAX_PATH + 1] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    const char* name = std::strrchr(path, '\\');
    if (lstrcmpiA(name != nullptr ? name + 1 : path, "Vokaro.exe") != 0)
        return false;
    char log[MAX_PATH + 1] = {};
    const DWORD length = GetEnvironmentVariableA(TrayIconLogVariable, log, sizeof(log));
    if (length == 0 || length >= sizeof(log))
        return false;
    LogFileName = log;
    return true;
}

// The program's import address slot of a function, or null.
ULONG_PTR* ImportSlot(HMODULE module, const char* library, const char* function)
{
    auto* base = reinterpret_cast<BYTE*>(module);
    const auto* headers = reinterpret_cast<const IMAGE_NT_HEADERS*>(
        base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (auto* import = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         import->Name != 0; ++import) {
        if (lstrcmpiA(reinterpret_cast<const char*>(base + import->Name), library) != 0)
            continue;
        const auto* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + import->OriginalFirstThunk);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + import->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
                continue;
            const auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) == 0)
                return reinterpret_cast<ULONG_PTR*>(&slots->u1.Function);
        }
    }
    return nullptr;
}

void Watch()
{
    ULONG_PTR* slot = ImportSlot(GetModuleHandleA(nullptr), "shell32.dll", "Shell_NotifyIconA");
    if (slot == nullptr)
        return;
    // The slot points into this library from now on.
    PinSpy();
    DWORD protection = 0;
    VirtualProtect(slot, sizeof(*slot), PAGE_READWRITE, &protection);
    ShellNotifyIcon = reinterpret_cast<TNotifyIcon>(*slot);
    *slot = reinterpret_cast<ULONG_PTR>(&RecordedNotifyIcon);
    VirtualProtect(slot, sizeof(*slot), protection, &protection);
    AppendLogLine(LogFileName, "watching");
}
} // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK SpyCbt(int code, WPARAM wParam, LPARAM lParam)
{
    static LONG looked = 0;
    if (InterlockedExchange(&looked, 1) == 0 && IsWatchedClient())
        Watch();
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
