// The application paths, computed by real programs under the names a user may give them.

#include <gtest/gtest.h>

#include "ApplicationPaths.h"
#include "FileSystem.h"
#include "TestProcess.h"
#include "UltraDirectories.h"

namespace {
// One program run: its file name, an optional path argument, and the four values the probe is
// expected to report.
struct TPathCase {
    const char* ProgramName; // the name the program copy runs under
    const char* GivenPath;   // the path handed to SetApplicationPaths; empty for none
    const char* AppPath;     // empty for the copy's own folder
    const char* AppName;
    const char* AppBaseName;
    const char* IniFileName;
};

// GoogleTest names each parameter in its failure output with this, showing the program name and
// the given path.
void PrintTo(const TPathCase& test, std::ostream* out)
{
    *out << test.ProgramName << " " << test.GivenPath;
}

class ApplicationPathsTest : public testing::TestWithParam<TPathCase> {};

// Returns the text after "name=" up to the line's end. Putting "\n" before both the key and the
// text lets the first line match, and only whole names at a line start match. For
// "AppPath=C:\\\nAppName=client", the key "\nAppName=" gives "client". A missing key gives
// "<missing>", and a last line without "\n" runs to the end.
std::string Value(const std::string& lines, const std::string& name)
{
    const std::string key = "\n" + name + "=";
    const std::string text = "\n" + lines;
    const size_t start = text.find(key);
    if (start == std::string::npos)
        return "<missing>";
    const size_t end = text.find('\n', start + key.size());
    return text.substr(start + key.size(), end - start - key.size());
}

// Copies the probe under the case's name, clears its data folders, runs it, then checks each
// reported line and that the folders now exist.
TEST_P(ApplicationPathsTest, ProgramCopyComputesItsPathsAndCreatesItsFolders)
{
    const TPathCase& test = GetParam();
    const TScratchFolder folder;
    const std::string program = folder.Path() + test.ProgramName;
    ASSERT_TRUE(CopyFileA(PROBE_EXE_PATH, program.c_str(), FALSE));

    const TUltraDirectories directories(nullptr);
    // The expected user folder is the application-data folder plus the base name and a backslash.
    const std::string appData = directories.ApplicationData();
    ASSERT_FALSE(appData.empty());
    // Wine gives no all-users profile directory: the folder is then left out.
    std::string allUsers;
    const bool hasAllUsers = TUltraDirectories::AllUsersProfileDirectory(allUsers);
    const std::string userFolder = appData + test.AppBaseName + "\\";
    const std::string allUsersFolder = hasAllUsers ? allUsers + "\\" + test.AppBaseName + "\\" : "";
    // The folders are removed first, so the later DirectoryExists checks show that the probe
    // created them.
    RemoveFolder(userFolder);
    if (hasAllUsers)
        RemoveFolder(allUsersFolder);
    ASSERT_FALSE(DirectoryExists(userFolder));

    const std::string output = folder.Path() + "paths.txt";
    std::vector<std::string> arguments = {output};
    // The probe always gets the output file; the given path is added only when the case has one.
    if (*test.GivenPath != '\0')
        arguments.push_back(test.GivenPath);
    const TTestProcess probe(program, arguments);
    ASSERT_TRUE(probe.WaitForExit(20000));
    ASSERT_EQ(probe.ExitCode(), 0u);

    const std::string lines = ReadTextFile(output);
    // An empty AppPath in the case stands for the scratch folder that holds the copy.
    EXPECT_EQ(Value(lines, "AppPath"), *test.AppPath != '\0' ? std::string(test.AppPath) : folder.Path());
    EXPECT_EQ(Value(lines, "AppName"), test.AppName);
    EXPECT_EQ(Value(lines, "AppBaseName"), test.AppBaseName);
    EXPECT_EQ(Value(lines, "IniFileName"), test.IniFileName);
    EXPECT_EQ(Value(lines, "SettingsFileName"), "Settings.ini");
    EXPECT_EQ(Value(lines, "UserDataPath"), userFolder);
    EXPECT_EQ(Value(lines, "AllUsersDataPath"), allUsersFolder);
    EXPECT_TRUE(DirectoryExists(userFolder));
    RemoveFolder(userFolder);
    if (hasAllUsers) {
        EXPECT_TRUE(DirectoryExists(allUsersFolder));
        RemoveFolder(allUsersFolder);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Programs, ApplicationPathsTest,
    testing::Values(TPathCase{"client.exe", "", "", "client", "client", "client.ini"},
                    // The extension rule applies to the base name too: its last dot starts one.
                    TPathCase{"my.client.exe", "", "", "my.client", "my.client", "my.ini"},
                    // A given path names the program, but the data folders follow the running file.
                    TPathCase{"my.client.exe", "C:\\Tools\\client.exe", "C:\\Tools\\", "client", "my.client",
                              "my.ini"}));

// A user folder that already holds a nested file must be used as it is: the probe reports it and
// the file's text is unchanged.
TEST(ApplicationPathsFolderTest, ExistingDataFoldersAreLeftAsTheyAre)
{
    const TScratchFolder folder;
    const std::string program = folder.Path() + "keeper.exe";
    ASSERT_TRUE(CopyFileA(PROBE_EXE_PATH, program.c_str(), FALSE));
    const std::string userFolder = TUltraDirectories(nullptr).ApplicationData() + "keeper\\";
    RemoveFolder(userFolder);
    ASSERT_TRUE(ForceDirectories(userFolder + "inner"));
    const std::string kept = userFolder + "inner\\kept.txt";
    WriteTextFile(kept, "the user's data");
    const TTestProcess probe(program, {folder.Path() + "paths.txt"});
    ASSERT_TRUE(probe.WaitForExit(20000));
    ASSERT_EQ(probe.ExitCode(), 0u);
    EXPECT_EQ(Value(ReadTextFile(folder.Path() + "paths.txt"), "UserDataPath"), userFolder);
    EXPECT_EQ(ReadTextFile(kept), "the user's data");
    RemoveFolder(userFolder);
}

// Runs in this test process itself: once the paths are set, later calls with or without a path
// leave all six values as they were.
TEST(ApplicationPathsOnceTest, SecondCallChangesNothing)
{
    SetApplicationPaths();
    const std::string before[] = {AppPath, AppName, AppBaseName, IniFileName, UserDataPath, AllUsersDataPath};
    ASSERT_FALSE(AppName.empty());

    SetApplicationPaths("C:\\Tools\\client.exe");
    SetApplicationPaths();
    const std::string after[] = {AppPath, AppName, AppBaseName, IniFileName, UserDataPath, AllUsersDataPath};
    for (size_t i = 0; i < std::size(before); ++i)
        EXPECT_EQ(after[i], before[i]) << i;
}
} // namespace
