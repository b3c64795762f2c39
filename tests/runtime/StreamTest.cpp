/*
 * Checks the runtime's streams and path helpers: a memory stream's overwrite, clamping and
 * seeking; file streams sharing one file, exclusive sharing on Windows, and the exceptions for
 * missing or uncreatable files; and path splitting and directory creation that treat a code page
 * 936 double-byte character as one unit, even when its second byte is a backslash.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "Exceptions.h"
#include "FileStream.h"
#include "FileSystem.h"
#include "Stream.h"

TEST(MemoryStream, ReadsWritesAndSeeksWithinItsBytes)
{
    TMemoryStream stream;
    EXPECT_EQ(stream.Write("abcdef", 6), 6);
    // Writing at 4 overwrites "ef" and adds one byte, so the size becomes 4 + 3 = 7, not 9.
    stream.SetPosition(4);
    EXPECT_EQ(stream.Write("XYZ", 3), 3);
    EXPECT_EQ(stream.Size(), 7);
    // A negative position is clamped to 0 rather than rejected.
    stream.SetPosition(-5);
    EXPECT_EQ(stream.Position(), 0);
    char buffer[16] = {};
    EXPECT_EQ(stream.Read(buffer, sizeof buffer), 7);
    EXPECT_STREQ(buffer, "abcdXYZ");
    EXPECT_EQ(stream.Read(buffer, 1), 0);
    // Seek returns the new position: 7 - 2 = 5.
    EXPECT_EQ(stream.Seek(-2, TSeekOrigin::End), 5);
}

TEST(FileStream, CreatesReadsAndReportsMissingFiles)
{
    const std::string name = ::testing::TempDir() + "file-stream.bin";
    {
        TFileStream file(name, TFileMode::Create);
        EXPECT_EQ(file.Write("hello", 5), 5);
        EXPECT_TRUE(file.Flush());
    }
    {
        // Shared with other readers and writers while open.
        TFileStream reader(name, TFileMode::OpenRead);
        // Opened while reader still holds the file, so read and read-write opens share with each
        // other; the byte appended through writer is visible to reader, which then reads 6 bytes.
        TFileStream writer(name, TFileMode::OpenReadWrite);
        writer.Seek(0, TSeekOrigin::End);
        writer.Write("!", 1);
        char buffer[8] = {};
        EXPECT_EQ(reader.Read(buffer, sizeof buffer), 6);
        EXPECT_STREQ(buffer, "hello!");
        EXPECT_EQ(reader.Write("x", 1), 0) << "a read-only stream writes nothing";
    }
#ifdef _WIN32
    {
        // Share modes exist only on Windows.
        TFileStream owner(name, TFileMode::OpenReadWrite, TFileShare::Exclusive);
        // A second open of a file held with Exclusive fails with EFOpenError.
        EXPECT_THROW(TFileStream(name, TFileMode::OpenRead), EFOpenError);
    }
#endif
    EXPECT_TRUE(DeleteFileAt(name));
    EXPECT_THROW(TFileStream(name, TFileMode::OpenRead), EFOpenError);
    // The parent of this path is the deleted file's name, not a directory, so creating it throws
    // EFCreateError.
    EXPECT_THROW(TFileStream(name + "/missing/x", TFileMode::Create), EFCreateError);
}

TEST(FilePaths, SplitAtTheLastDelimiter)
{
    const struct {
        const char* path;
        const char* filePath;
        const char* fileDir;
        const char* fileName;
        // ExtractFilePath keeps the trailing delimiter, and ExtractFileDir drops it except after a
        // drive root such as "C:\\". Both "\\" and "/" count as delimiters, and only a "." after
        // the last delimiter starts an extension, as "/tmp/x.d/name" shows.
        const char* withoutExt;
    } cases[] = {
        {"C:\\dir\\file.ext", "C:\\dir\\", "C:\\dir", "file.ext", "C:\\dir\\file"},
        {"C:\\file", "C:\\", "C:\\", "file", "C:\\file"},
        {"C:file.a.b", "C:", "C:", "file.a.b", "C:file.a"},
        {"/tmp/x.d/name", "/tmp/x.d/", "/tmp/x.d", "name", "/tmp/x.d/name"},
        {"", "", "", "", ""},
        // Code page 936: "\xDF\x5C" is one character whose second byte looks like "\".
        {"C:\\\xDF\x5C\\\xDF\x5C.txt", "C:\\\xDF\x5C\\", "C:\\\xDF\x5C", "\xDF\x5C.txt", "C:\\\xDF\x5C\\\xDF\x5C"},
        {"D:\\\xB9\xA6\xDF\x5C", "D:\\", "D:\\", "\xB9\xA6\xDF\x5C", "D:\\\xB9\xA6\xDF\x5C"},
        {"\xDF\x5C.d/\xB1\xED", "\xDF\x5C.d/", "\xDF\x5C.d", "\xB1\xED", "\xDF\x5C.d/\xB1\xED"},
        // A lead byte cut off at the end stands alone.
        {"a\\b.\xDF", "a\\", "a", "b.\xDF", "a\\b"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExtractFilePath(c.path), c.filePath) << c.path;
        EXPECT_EQ(ExtractFileDir(c.path), c.fileDir) << c.path;
        EXPECT_EQ(ExtractFileName(c.path), c.fileName) << c.path;
        EXPECT_EQ(ChangeFileExt(c.path, ""), c.withoutExt) << c.path;
    }
}

TEST(FilePaths, ForceDirectoriesKeepsDoubleByteCharactersWhole)
{
    const std::string base = ::testing::TempDir() + "gbk-folders";
    const std::string outer = base + "/\xDF\x5C";
    const std::string inner = outer + "/\xB9\xA6\xDF\x5C";
    // The trailing delimiter goes, the 0x5C that ends the character stays.
    ASSERT_TRUE(ForceDirectories(inner + "/"));
    EXPECT_TRUE(DirectoryExists(inner));
    // This directory would exist if the 0x5C ending the character had been taken as a delimiter
    // and had split the name.
    EXPECT_FALSE(DirectoryExists(outer + "/\xB9\xA6\xDF"));
    // Calling it again on directories that already exist still succeeds.
    EXPECT_TRUE(ForceDirectories(inner));
    std::filesystem::remove_all(base);
}
