/*
 * Local file helpers that find a temporary directory with a fallback, set a file's three time
 * stamps and read a file's full 64-bit size. Stamps pass through the packed date and time form, so
 * only years 1980 to 2107 and even seconds come through.
 */
#include "InternetUtilsWin.h"

#include "DateTime.h"
#include "FileSystem.h"
#include "Handle.h"
#include "Process.h"
#include "UltraSystem.h"

namespace {

// Passed for a stamp that is to stay as the file has it.
constexpr double NoTime = -1;

// The date-time in the packed two-second form and then as a file time, with no zone
// conversion; false outside the years that form holds.
bool DateTimeToFileTime(double dateTime, FILETIME& fileTime)
{
    TDateParts parts;
    if (!DecodeDateTime(dateTime, parts) || parts.Year < 1980 || parts.Year > 2107)
        return false;
    // Years counted from 1980 take the top seven bits, then four bits for the month and five for
    // the day.
    const WORD dosDate = static_cast<WORD>(((parts.Year - 1980) << 9) | (parts.Month << 5) | parts.Day);
    // Seconds are kept in two-second steps, so 59 packs as 29 and reads back as 58.
    const WORD dosTime = static_cast<WORD>((parts.Hour << 11) | (parts.Minute << 5) | (parts.Second / 2));
    return DosDateTimeToFileTime(dosDate, dosTime, &fileTime) != FALSE;
}

void ReplaceTime(double dateTime, FILETIME& fileTime)
{
    FILETIME converted;
    if (dateTime != NoTime && DateTimeToFileTime(dateTime, converted))
        fileTime = converted;
}

} // namespace

std::string GetTempDirectory()
{
    char buffer[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathA(MAX_PATH, buffer);
    // A path of MAX_PATH characters or more is not taken, and the program's own directory is the
    // fallback.
    const std::string path = TUltraSysUtils::IncludeTrailingBackslash(length < MAX_PATH ? std::string(buffer, length) : "");
    if (!path.empty() && DirectoryExists(path))
        return path;
    return TUltraSysUtils::IncludeTrailingBackslash(ExtractFileDir(ProgramFileName()));
}

bool SetFileTimes(const std::string& fileName, double creation, double lastWrite, double lastAccess)
{
    const TScopedHandle file(CreateFileA(fileName.c_str(), GENERIC_READ | GENERIC_WRITE,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file.IsValid())
        return false;
    FILETIME creationTime;
    FILETIME lastAccessTime;
    FILETIME lastWriteTime;
    // The current stamps are read first so that those not being replaced are written back
    // unchanged.
    if (!GetFileTime(file.Get(), &creationTime, &lastAccessTime, &lastWriteTime))
        return false;
    ReplaceTime(creation, creationTime);
    ReplaceTime(lastWrite, lastWriteTime);
    ReplaceTime(lastAccess, lastAccessTime);
    return SetFileTime(file.Get(), &creationTime, &lastAccessTime, &lastWriteTime) != FALSE;
}

int64_t GetFileSize64(const std::string& fileName)
{
    const TScopedHandle file(CreateFileA(fileName.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                         OPEN_EXISTING, 0, nullptr));
    if (!file.IsValid())
        return -1;
    DWORD high = 0;
    const DWORD low = GetFileSize(file.Get(), &high);
    // INVALID_FILE_SIZE can also be the true low half of a large size, so only the error code
    // marks a failure.
    if (low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR)
        return -1;
    return static_cast<int64_t>((static_cast<uint64_t>(high) << 32) | low);
}
