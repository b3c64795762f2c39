#include "InternetUtilsWin.h"

#include <cmath>

#include "FileSystem.h"
#include "Handle.h"
#include "UltraSystem.h"

namespace {

constexpr double NoTime = -1;

// The date-time in the packed two-second form and then as a file time, with no zone
// conversion; false outside the years that form holds.
bool DateTimeToFileTime(double dateTime, FILETIME& fileTime)
{
    if (!std::isfinite(dateTime) || dateTime < 0 || dateTime > 3e6)
        return false;
    int64_t days = static_cast<int64_t>(std::floor(dateTime));
    int64_t seconds = static_cast<int64_t>(std::floor((dateTime - days) * 86400 + 0.0005));
    if (seconds >= 86400) {
        ++days;
        seconds -= 86400;
    }
    // Civil date from the days since 1899-12-30, counted from 1 March of year 0.
    const int64_t z = days + 693899;
    const int64_t era = z / 146097;
    const int64_t dayOfEra = z - era * 146097;
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
    const int64_t day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
    const int64_t month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    const int64_t year = era * 400 + yearOfEra + (month <= 2 ? 1 : 0);
    if (year < 1980 || year > 2107)
        return false;
    const WORD dosDate = static_cast<WORD>(((year - 1980) << 9) | (month << 5) | day);
    const WORD dosTime = static_cast<WORD>(((seconds / 3600) << 11) | ((seconds / 60 % 60) << 5) | (seconds % 60 / 2));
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
    const std::string path = TUltraSysUtils::IncludeTrailingBackslash(length < MAX_PATH ? std::string(buffer, length) : "");
    if (!path.empty() && DirectoryExists(path))
        return path;
    char program[MAX_PATH + 1] = {};
    const DWORD programLength = GetModuleFileNameA(nullptr, program, MAX_PATH);
    return TUltraSysUtils::IncludeTrailingBackslash(ExtractFileDir(std::string(program, programLength < MAX_PATH ? programLength : 0)));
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
    if (low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR)
        return -1;
    return static_cast<int64_t>((static_cast<uint64_t>(high) << 32) | low);
}
