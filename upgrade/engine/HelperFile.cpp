/*
 * Writes the helper image from a module resource to a settable temporary path and reads it back to
 * confirm the exact bytes. It then keeps the file open with only read sharing until launch. The
 * THelperFile constructor does the write and the check, and Start launches the process and then
 * drops the hold. A second Start therefore finds Written() false.
 */
#include "HelperFile.h"

#include <algorithm>
#include <vector>

#include "InternetUtilsWin.h"
#include "Stream.h"

namespace {

std::string& HelperPathSetting()
{
    // The function-local static fixes the default on first call; SetSelfUpgraderPath replaces it
    // for every later caller.
    static std::string path = GetTempDirectory() + "Upgrader.exe";
    return path;
}

bool WriteWhole(const std::string& path, const std::vector<uint8_t>& bytes)
{
    TScopedHandle file(CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                   CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY, nullptr));
    if (!file.IsValid())
        return false;
    DWORD written = 0;
    return WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)
           && written == bytes.size();
}

// The file opened so that nobody may write, rename or delete it while the handle lives, and
// read back; invalid unless it holds exactly the bytes.
TScopedHandle HoldIfEqual(const std::string& path, const std::vector<uint8_t>& bytes)
{
    TScopedHandle file(
        CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid())
        return file;
    // One byte more than expected is requested, so a longer file shows up in the count. For 10
    // expected bytes, reading 11 is a mismatch.
    std::vector<uint8_t> read(bytes.size() + 1);
    DWORD got = 0;
    if (!ReadFile(file.Get(), read.data(), static_cast<DWORD>(read.size()), &got, nullptr) || got != bytes.size()
        || !std::equal(bytes.begin(), bytes.end(), read.begin()))
        file.Reset();
    return file;
}

} // namespace

const std::string& SelfUpgraderPath()
{
    return HelperPathSetting();
}

void SetSelfUpgraderPath(const std::string& path)
{
    HelperPathSetting() = path;
}

std::string HelperCommandLine(const std::string& helperPath, const std::string& programPath,
                              const std::string& argument)
{
    return "\"" + helperPath + "\" \"" + programPath + "\" " + argument;
}

THelperFile::THelperFile(HMODULE module) : FPath(SelfUpgraderPath())
{
    TMemoryStream image;
    if (!ResourceToStream(module, "UPHELPER", "UPHELPER", &image))
        return;
    if (WriteWhole(FPath, image.Bytes()))
        FHeld = HoldIfEqual(FPath, image.Bytes());
}

bool THelperFile::Start(const std::string& programPath, const std::string& argument)
{
    if (!Written())
        return false;
    std::string commandLine = HelperCommandLine(FPath, programPath, argument);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process = {};
    const bool started = CreateProcessA(FPath.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                        nullptr, &startup, &process)
                         != FALSE;
    if (started) {
        // Both handles CreateProcessA returns are closed at once; nothing here waits for the
        // helper.
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    // The hold is released whether or not the launch succeeded, so the file is never left locked
    // and any later Start returns false.
    FHeld.Reset();
    return started;
}
