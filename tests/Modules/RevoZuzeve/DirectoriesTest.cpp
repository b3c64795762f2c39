// Directory queries against the real system of the Wine prefix, and the file helpers on real
// files and directories.

#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <memory>
#include <type_traits>
#include <vector>

#include "FileSystem.h"
#include "UltraDirectories.h"
#include "UltraSystem.h"
#include "ScratchDirectory.h"
#include "WinTestHelpers.h"

namespace {
// Reads through a fixed 1024-byte buffer. A missing variable gives length 0, and a value too long
// for the buffer makes the call return the size it needs, which is not below the buffer's. Both
// cases give an empty string.
std::string Environment(const char* name)
{
    char value[1024] = {};
    const DWORD length = GetEnvironmentVariableA(name, value, sizeof value);
    return length < sizeof value ? std::string(value, length) : std::string();
}

// Puts the current directory back when the test ends, so later tests start where this one did.
class TCurrentDirectoryRestorer {
public:
    TCurrentDirectoryRestorer()
    {
        char path[MAX_PATH + 1] = {};
        GetCurrentDirectoryA(MAX_PATH, path);
        FPath = path;
    }
    ~TCurrentDirectoryRestorer() { SetCurrentDirectoryA(FPath.c_str()); }

private:
    std::string FPath;
};

class TEnvironmentRestorer {
public:
    explicit TEnvironmentRestorer(const char* name) : FName(name), FValue(Environment(name)) {}
    // An empty saved value deletes the variable, so one that was missing before the test is
    // missing again; one that existed with an empty value is deleted as well.
    ~TEnvironmentRestorer() { SetEnvironmentVariableA(FName, FValue.empty() ? nullptr : FValue.c_str()); }

private:
    const char* FName;
    std::string FValue;
};

// Lets unique_ptr close a registry key; TKeyHandle holds the HKEY itself, since the pointee type
// is taken off the handle type.
struct TKeyCloser {
    void operator()(HKEY key) const { RegCloseKey(key); }
};
using TKeyHandle = std::unique_ptr<std::remove_pointer_t<HKEY>, TKeyCloser>;

const char* const ShellFoldersKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

// The Shell Folders values of the current user, put back as they were when the test ends.
class ShellFolders : public testing::Test {
protected:
    void SetUp() override
    {
        HKEY key = nullptr;
        // Opens the key when it exists and creates it otherwise, with full access so the tests can
        // write and delete values.
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, ShellFoldersKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                  &key, nullptr),
                  ERROR_SUCCESS);
        FKey.reset(key);
    }
    void TearDown() override
    {
        // Each value is written back with its original type and bytes, and a value that did not
        // exist before is deleted.
        for (const Saved& saved : FSaved) {
            if (saved.Existed)
                RegSetValueExA(FKey.get(), saved.Name.c_str(), 0, saved.Type, saved.Data.data(),
                               static_cast<DWORD>(saved.Data.size()));
            else
                RegDeleteValueA(FKey.get(), saved.Name.c_str());
        }
    }

    void Save(const std::string& name)
    {
        Saved saved{name, false, 0, {}};
        DWORD size = 0;
        // The first query passes no buffer and asks only for the type and size; if it fails the
        // value is missing, and Existed stays false.
        if (RegQueryValueExA(FKey.get(), name.c_str(), nullptr, &saved.Type, nullptr, &size) == ERROR_SUCCESS) {
            saved.Data.resize(size);
            // Existed is true only if the value could also be read.
            saved.Existed = RegQueryValueExA(FKey.get(), name.c_str(), nullptr, &saved.Type, saved.Data.data(),
                                             &size)
                            == ERROR_SUCCESS;
        }
        FSaved.push_back(saved);
    }
    void SetString(const std::string& name, const std::string& value)
    {
        Save(name);
        // The size counts the terminating NUL, as REG_SZ data includes it.
        ASSERT_EQ(RegSetValueExA(FKey.get(), name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                 static_cast<DWORD>(value.size() + 1)),
                  ERROR_SUCCESS);
    }
    void SetNumber(const std::string& name, DWORD value)
    {
        Save(name);
        ASSERT_EQ(RegSetValueExA(FKey.get(), name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                                 sizeof value),
                  ERROR_SUCCESS);
    }
    void Remove(const std::string& name)
    {
        // Saving first means TearDown recreates the deleted value.
        Save(name);
        RegDeleteValueA(FKey.get(), name.c_str());
    }

private:
    struct Saved {
        std::string Name;
        bool Existed;
        DWORD Type;
        std::vector<BYTE> Data;
    };
    TKeyHandle FKey;
    std::vector<Saved> FSaved;
};
} // namespace

TEST_F(ShellFolders, EachPropertyReadsItsOwnValueWithATrailingBackslash)
{
    // Pairs each property with the Shell Folders value name it is expected to read.
    const struct {
        std::string (TUltraDirectories::*property)() const;
        const char* valueName;
    } folders[] = {
        {&TUltraDirectories::ApplicationData, "AppData"}, {&TUltraDirectories::Cache, "Cache"},
        {&TUltraDirectories::Cookies, "Cookies"},         {&TUltraDirectories::Desktop, "Desktop"},
        {&TUltraDirectories::Favorites, "Favorites"},     {&TUltraDirectories::Fonts, "Fonts"},
        {&TUltraDirectories::History, "History"},         {&TUltraDirectories::NetHood, "NetHood"},
        {&TUltraDirectories::Personal, "Personal"},       {&TUltraDirectories::Programs, "Programs"},
        {&TUltraDirectories::Recent, "Recent"},           {&TUltraDirectories::SendTo, "SendTo"},
        {&TUltraDirectories::StartMenu, "Start Menu"},    {&TUltraDirectories::Startup, "Startup"},
        {&TUltraDirectories::Templates, "Templates"},
    };
    // Each value gets a path ending in its own name, so a property that reads another value's
    // entry shows up as the wrong name.
    for (const auto& folder : folders)
        SetString(folder.valueName, std::string("C:\\vokaro test\\") + folder.valueName);

    TUltraDirectories directories(nullptr);
    for (const auto& folder : folders)
        EXPECT_EQ((directories.*folder.property)(), std::string("C:\\vokaro test\\") + folder.valueName + "\\");
}

TEST_F(ShellFolders, UnusableValuesReadAsEmptyAndNoBackslashIsDoubled)
{
    // A path that already ends in a backslash must not gain a second one, and the GBK bytes must
    // come back unchanged.
    SetString("AppData", "C:\\\xC0\xB6\xCC\xEC\\");
    SetString("Cache", "");
    Remove("Cookies");
    SetNumber("Desktop", 7);

    TUltraDirectories directories(nullptr);
    EXPECT_EQ(directories.ApplicationData(), "C:\\\xC0\xB6\xCC\xEC\\");
    EXPECT_EQ(directories.Cache(), "") << "an empty value stays empty, no lone backslash";
    EXPECT_EQ(directories.Cookies(), "") << "missing value";
    EXPECT_EQ(directories.Desktop(), "") << "a number is not a path";
}

TEST(Directories, PlatformDirectoriesEndWithABackslash)
{
    TUltraDirectories directories(nullptr);
    const std::string windows = directories.WindowsDirectory();
    // IncludeTrailingBackslash on the expected side keeps the check true whether or not the
    // variable already ends in a backslash.
    EXPECT_EQ(windows, TUltraSysUtils::IncludeTrailingBackslash(Environment("windir")));
    const std::string system = directories.SystemDirectory();
    // Compared without letter case, since the folder may be spelled differently from the built
    // string.
    EXPECT_EQ(CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, system.c_str(), -1, (windows + "system32\\").c_str(), -1),
              CSTR_EQUAL)
        << system;
    // A 32-bit process sees the 32-bit program folder, as its environment says.
    EXPECT_EQ(directories.ProgramFiles(), TUltraSysUtils::IncludeTrailingBackslash(Environment("ProgramFiles")));
}

TEST(Directories, TempPathFollowsTheEnvironment)
{
    TScratchDirectory scratch;
    TEnvironmentRestorer restoreTmp("TMP");
    SetEnvironmentVariableA("TMP", scratch.Path().c_str());
    // GetTempPath looks at TMP before TEMP, so pointing TMP at the scratch directory decides the
    // answer, with a backslash added.
    EXPECT_EQ(TUltraDirectories(nullptr).TempPath(), scratch.Path() + "\\");
}

TEST(Directories, CurrentDirectoryIsReadWholeAlsoBeyondTheFirstBuffer)
{
    TScratchDirectory scratch;
    TCurrentDirectoryRestorer restore;
    TUltraDirectories directories(nullptr);

    ASSERT_TRUE(SetCurrentDirectoryA(scratch.Path().c_str()));
    EXPECT_EQ(directories.CurrentDirectory(), scratch.Path() + "\\");

    // Grow the path past 250 characters, within the platform's 258 for a current directory.
    std::string deep = scratch.Path();
    // Adds 40-character components while one more still stays below 253, then pads with one last
    // component of 'e's to exactly 253. A 60-character scratch path, for example, grows through
    // 101, 142 and 183 to 224, and then takes 28 'e's: 224 + 1 + 28 = 253.
    while (deep.size() + 1 + 40 < 253)
        deep += "\\" + std::string(40, 'd');
    deep += "\\" + std::string(253 - deep.size() - 1, 'e');
    ASSERT_EQ(deep.size(), 253u);
    ASSERT_TRUE(ForceDirectories(deep));
    ASSERT_TRUE(SetCurrentDirectoryA(deep.c_str()));
    // The expected value is the whole deep path with one backslash added, so an answer cut at the
    // size of a first buffer fails.
    EXPECT_EQ(directories.CurrentDirectory(), deep + "\\");
}

TEST(Directories, AllUsersProfileDirectoryAnswersAsThePlatformDoes)
{
    std::string path = "unchanged";
    // path is seeded so the test can see that a failure leaves it untouched.
    const bool found = TUltraDirectories::AllUsersProfileDirectory(path);
    // Wine's userenv answers this call with a plain failure, which must come back as false
    // without a path; Windows gives the shared program-data folder.
    if (GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr) {
        EXPECT_FALSE(found);
        EXPECT_EQ(path, "unchanged");
        return;
    }
    ASSERT_TRUE(found);
    ASSERT_FALSE(path.empty());
    // Unlike the other directories, this path comes without a trailing backslash.
    EXPECT_NE(path.back(), '\\');
    EXPECT_TRUE(DirectoryExists(path)) << path;
}

TEST(ForceDirectoryPath, CreatesTheWholeChain)
{
    TScratchDirectory scratch;
    const std::string chain = scratch.Path() + "\\a\\b\\c";
    // A trailing backslash is accepted, and a chain that already exists still gives true.
    EXPECT_TRUE(TUltraSysUtils::ForceDirectoryPath(chain + "\\"));
    EXPECT_TRUE(DirectoryExists(chain));
    EXPECT_TRUE(TUltraSysUtils::ForceDirectoryPath(chain)) << "an existing path";

    // Characters a path cannot hold become spaces, forward slashes included.
    EXPECT_TRUE(TUltraSysUtils::ForceDirectoryPath(scratch.Path() + "\\x?y/z"));
    EXPECT_TRUE(DirectoryExists(scratch.Path() + "\\x y z"));
}

TEST(ForceDirectoryPath, FailsWhenTheDirectoryCannotBeMade)
{
    // An empty path cannot be created.
    EXPECT_FALSE(TUltraSysUtils::ForceDirectoryPath(""));

    const DWORD drives = GetLogicalDrives();
    char missing = 0;
    // Searches from Z down to D for a letter whose bit in GetLogicalDrives is clear; a directory
    // on that drive cannot be made.
    for (char letter = 'Z'; letter >= 'D' && missing == 0; --letter)
        if ((drives & (1u << (letter - 'A'))) == 0)
            missing = letter;
    ASSERT_NE(missing, 0) << "no free drive letter";
    EXPECT_FALSE(TUltraSysUtils::ForceDirectoryPath(std::string(1, missing) + ":\\vokaro\\a"));

    TScratchDirectory scratch;
    const std::string file = scratch.Path() + "\\file";
    std::ofstream(file) << "x";
    // A file where a directory of the chain should be stops the creation.
    EXPECT_FALSE(TUltraSysUtils::ForceDirectoryPath(file + "\\below")) << "a file stands in the way";
}

TEST(FileCanOpen, FollowsWhetherTheFileIsFreeForReading)
{
    TScratchDirectory scratch;
    const std::string file = scratch.Path() + "\\locked.bin";
    EXPECT_FALSE(TUltraSysUtils::FileCanOpen(file)) << "missing";
    {
        // Share mode 0 lets no one else open the file while this handle lives, and CREATE_NEW also
        // creates the file for the checks that follow.
        THandle exclusive(CreateFileA(file.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_NE(exclusive.get(), INVALID_HANDLE_VALUE);
        EXPECT_FALSE(TUltraSysUtils::FileCanOpen(file)) << "opened without sharing";
    }
    // Leaving the block closed the exclusive handle, so the file is free again.
    EXPECT_TRUE(TUltraSysUtils::FileCanOpen(file)) << "released";
    {
        // A handle that shares reading and writing does not keep another reader out.
        THandle shared(CreateFileA(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_NE(shared.get(), INVALID_HANDLE_VALUE);
        EXPECT_TRUE(TUltraSysUtils::FileCanOpen(file)) << "shared for reading";
    }
    // The delete would fail while a handle that does not share deletion is still open, so success
    // shows FileCanOpen closed its own handle.
    EXPECT_TRUE(DeleteFileA(file.c_str())) << "FileCanOpen left no handle open";
}
