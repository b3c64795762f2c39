/*
 * Checks the Windows file helpers: where the temporary directory lies and how it falls back, how
 * GetFileSize64 reports sizes and failures, and how SetFileTimes stamps times given as day numbers
 * counted from 1899-12-30. Each test makes its files through TScratchFile, whose destructor
 * removes them. The stamped times are read straight back through the Win32 API with ReadFileTimes,
 * so SetFileTimes is checked against the file system and not against itself. Times are compared
 * either as broken-down UTC fields or exactly with SameTime.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "FileSystem.h"
#include "InternetUtilsWin.h"
#include "Process.h"

namespace {

// A scratch file in the temporary directory, removed with the object.
class TScratchFile {
public:
    // The name carries the process id, so test programs running at the same time do not share a
    // file.
    explicit TScratchFile(const std::string& content)
        : FName(GetTempDirectory() + "vokaro-http-" + std::to_string(GetCurrentProcessId()) + ".tmp")
    {
        // The temporary stream is flushed and closed at the end of this statement, so the content
        // is on disk before the constructor returns.
        std::ofstream(FName, std::ios::binary) << content;
    }
    ~TScratchFile() { DeleteFileA(FName.c_str()); }
    const std::string& Name() const { return FName; }

private:
    std::string FName;
};

struct TFileTimes {
    FILETIME Creation;
    FILETIME LastAccess;
    FILETIME LastWrite;
};

TFileTimes ReadFileTimes(const std::string& fileName)
{
    TFileTimes times = {};
    // The sharing flags let this handle open while other handles to the file are open. If the open
    // fails, the expectation records it and the times stay zero from the initialiser.
    HANDLE file = CreateFileA(fileName.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(file, INVALID_HANDLE_VALUE);
    GetFileTime(file, &times.Creation, &times.LastAccess, &times.LastWrite);
    CloseHandle(file);
    return times;
}

// FILETIME values are UTC and this conversion applies no zone, so the fields read back are exactly
// the time that was written.
SYSTEMTIME AsSystemTime(const FILETIME& time)
{
    SYSTEMTIME system = {};
    FileTimeToSystemTime(&time, &system);
    return system;
}

bool SameTime(const FILETIME& a, const FILETIME& b)
{
    return CompareFileTime(&a, &b) == 0;
}

// 2024-03-01 is day 45352 after 1899-12-30.
constexpr double March1_2024 = 45352;

} // namespace

TEST(FileTimes, TempDirectoryExistsAndEndsWithABackslash)
{
    const std::string directory = GetTempDirectory();
    ASSERT_FALSE(directory.empty());
    EXPECT_EQ(directory.back(), '\\');
    EXPECT_TRUE(DirectoryExists(directory));
}

TEST(FileTimes, TempDirectoryFallsBackToTheProgramFolder)
{
    // Saves TMP so it can be put back. A length of zero means it was unset, and passing nullptr
    // then removes the variable again.
    char saved[MAX_PATH] = {};
    const DWORD savedLength = GetEnvironmentVariableA("TMP", saved, MAX_PATH);
    SetEnvironmentVariableA("TMP", "C:\\vokaro-no-such-directory");
    const std::string directory = GetTempDirectory();
    SetEnvironmentVariableA("TMP", savedLength > 0 ? saved : nullptr);

    EXPECT_EQ(directory, ExtractFilePath(ProgramFileName()));
}

TEST(FileTimes, GetFileSize64ReadsSizesAndMissingFiles)
{
    const TScratchFile file(std::string(12345, 'x'));
    EXPECT_EQ(GetFileSize64(file.Name()), 12345);
    const TScratchFile empty("");
    EXPECT_EQ(GetFileSize64(empty.Name()), 0);
    // A missing file and a directory both give -1, while an empty file gives 0, so -1 stands only
    // for failure.
    EXPECT_EQ(GetFileSize64(file.Name() + ".missing"), -1);
    EXPECT_EQ(GetFileSize64(GetTempDirectory()), -1);
}

TEST(FileTimes, SetFileTimesWritesTheGivenTimesAsTheyStand)
{
    const TScratchFile file("data");
    const TFileTimes before = ReadFileTimes(file.Name());
    // 12:34:57 is stored at two-second precision.
    const double lastWrite = March1_2024 + (12 * 3600 + 34 * 60 + 57) / 86400.0;
    // The -1 arguments leave those times as they are, as the unchanged last-access time shows. The
    // day number is taken as UTC, so the hour read back is 12 in any zone.
    ASSERT_TRUE(SetFileTimes(file.Name(), -1, lastWrite, -1));
    const TFileTimes after = ReadFileTimes(file.Name());

    const SYSTEMTIME written = AsSystemTime(after.LastWrite);
    EXPECT_EQ(written.wYear, 2024);
    EXPECT_EQ(written.wMonth, 3);
    EXPECT_EQ(written.wDay, 1);
    EXPECT_EQ(written.wHour, 12);
    EXPECT_EQ(written.wMinute, 34);
    // 57 seconds come back as 56, because the packed form keeps only even seconds and rounds down.
    EXPECT_EQ(written.wSecond, 56);
    // Wine derives the creation time from the inode's change time, which any stamping moves.
    EXPECT_TRUE(SameTime(after.LastAccess, before.LastAccess));
}

TEST(FileTimes, SetFileTimesLeavesTimesOutsideThePackedRange)
{
    const TScratchFile file("data");
    // Stamps known times first, so the check after the out-of-range call can tell whether anything
    // moved.
    ASSERT_TRUE(SetFileTimes(file.Name(), March1_2024, March1_2024, March1_2024));
    const TFileTimes stamped = ReadFileTimes(file.Name());
    // 1979 and 2108 do not fit the packed form; the times stay as they were.
    ASSERT_TRUE(SetFileTimes(file.Name(), 29000, 76000, 1e300));
    const TFileTimes after = ReadFileTimes(file.Name());
    EXPECT_TRUE(SameTime(after.Creation, stamped.Creation));
    EXPECT_TRUE(SameTime(after.LastWrite, stamped.LastWrite));
    EXPECT_TRUE(SameTime(after.LastAccess, stamped.LastAccess));
    EXPECT_EQ(AsSystemTime(after.Creation).wYear, 2024);
}

TEST(FileTimes, SetFileTimesFailsForAMissingFile)
{
    const std::string missing = GetTempDirectory() + "vokaro-http-missing.tmp";
    // SetFileTimes only opens an existing file; it fails rather than creating one.
    EXPECT_FALSE(SetFileTimes(missing, March1_2024, March1_2024, March1_2024));
    EXPECT_FALSE(FileExists(missing));
}
