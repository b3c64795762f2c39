/*
 * Answers the standard directories from three sources: platform calls that fill a caller's buffer,
 * string values in the registry, and a function looked up in userenv.dll at first use.
 * QueryDirectory wraps the buffer-filling calls and retries once at the size they report.
 * ReadDirectoryValue reads one registry value. Both pass their result through
 * IncludeTrailingBackslash.
 */
#include "UltraDirectories.h"

#include <windows.h>

#include <cstring>
#include <vector>

#include "Registry.h"
#include "UltraShellModules.h"
#include "UltraSystem.h"

namespace {
const char* const ShellFoldersKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
const char* const CurrentVersionKey = "Software\\Microsoft\\Windows\\CurrentVersion";

// Their order gives the indices used by the header's accessors, from ApplicationData at 0 to
// Templates at 14.
const char* const SpecialFolderNames[] = {
    "AppData", "Cache",  "Cookies", "Desktop",    "Favorites", "Fonts",   "History",   "NetHood",
    "Personal", "Programs", "Recent", "SendTo", "Start Menu", "Startup", "Templates",
};
constexpr int SpecialFolderCount = sizeof(SpecialFolderNames) / sizeof(SpecialFolderNames[0]);
static_assert(SpecialFolderCount == 15, "one name for each special-folder property");

// Most paths fit the first buffer; a longer one is asked for again at the size the platform
// reports, so that no path is cut or left stale.
constexpr DWORD FirstBufferSize = 250;

// query takes a size and a buffer and returns a length; the lambdas below adapt each call's own
// argument order to that.
template <class Query>
std::string QueryDirectory(Query query)
{
    std::vector<char> buffer(FirstBufferSize + 1, '\0');
    DWORD length = query(FirstBufferSize, buffer.data());
    // These calls return the copied length without the terminating zero when the path fits, and
    // otherwise the size needed including it. For a 300-character path the first call answers 301,
    // and the second, given 301, answers 300.
    if (length >= FirstBufferSize) {
        const DWORD needed = length;
        buffer.assign(needed + 1, '\0');
        length = query(needed, buffer.data());
        // Still too small means the path grew between the two calls; the answer is then empty.
        if (length >= needed)
            return {};
    }
    // Zero reports a failure.
    if (length == 0)
        return {};
    return TUltraSysUtils::IncludeTrailingBackslash(
        std::string(buffer.data(), strnlen(buffer.data(), buffer.size())));
}

std::string ReadDirectoryValue(HKEY root, const char* path, const char* name)
{
    return TUltraSysUtils::IncludeTrailingBackslash(TRegistryKey(root, path).ReadString(name));
}

using TGetAllUsersProfileDirectoryA = BOOL WINAPI(LPSTR profileDir, LPDWORD size);
} // namespace

std::string TUltraDirectories::CurrentDirectory() const
{
    return QueryDirectory([](DWORD size, char* buffer) { return GetCurrentDirectoryA(size, buffer); });
}

std::string TUltraDirectories::WindowsDirectory() const
{
    return QueryDirectory([](DWORD size, char* buffer) { return GetWindowsDirectoryA(buffer, size); });
}

std::string TUltraDirectories::SystemDirectory() const
{
    return QueryDirectory([](DWORD size, char* buffer) { return GetSystemDirectoryA(buffer, size); });
}

std::string TUltraDirectories::TempPath() const
{
    return QueryDirectory([](DWORD size, char* buffer) { return GetTempPathA(size, buffer); });
}

std::string TUltraDirectories::ProgramFiles() const
{
    return ReadDirectoryValue(HKEY_LOCAL_MACHINE, CurrentVersionKey, "ProgramFilesDir");
}

std::string TUltraDirectories::SpecialFolder(int index)
{
    if (index < 0 || index >= SpecialFolderCount)
        return {};
    return ReadDirectoryValue(HKEY_CURRENT_USER, ShellFoldersKey, SpecialFolderNames[index]);
}

bool TUltraDirectories::AllUsersProfileDirectory(std::string& path)
{
    // Looked up once, at the first call, and kept for the rest of the process.
    static TGetAllUsersProfileDirectoryA* const getDirectory = [] {
        TGetAllUsersProfileDirectoryA* function = nullptr;
        LoadImportedFunction(function, "userenv.dll", "GetAllUsersProfileDirectoryA");
        return function;
    }();
    constexpr DWORD BufferSize = 1024;
    // Twice the size announced, so that a platform that writes past it stays inside.
    std::vector<char> buffer(2 * BufferSize, '\0');
    DWORD size = BufferSize;
    if (!getDirectory(buffer.data(), &size))
        return false;
    // The copy stops at the first zero, and never runs past the smaller of the reported and the
    // offered sizes.
    path.assign(buffer.data(), strnlen(buffer.data(), size < BufferSize ? size : BufferSize));
    return true;
}
