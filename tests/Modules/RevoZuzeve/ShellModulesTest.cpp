// The shell functions with real programs and libraries. The started programs are the system's
// command interpreter and batch files that leave a marker file behind.

#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <functional>

#include "Exceptions.h"
#include "FileSystem.h"
#include "UltraShellModules.h"
#include "ScratchDirectory.h"

namespace {
// Each test gets its own TScratchDirectory with a fresh serial, so marker files written by one
// test are not seen by another test's wait.
class ShellModules : public testing::Test {
protected:
    std::string PathOf(const std::string& name) const { return FScratch.PathOf(name); }

    // A batch file that writes "ran" into marker.
    std::string WriteBatch(const std::string& name, const std::string& marker) const
    {
        const std::string batch = PathOf(name);
        // There is no blank before ">", so the marker holds "ran" and a line end; the quotes keep
        // a marker path with blanks in one piece.
        std::ofstream(batch) << "@echo ran> \"" << marker << "\"\r\n";
        return batch;
    }

    // Started programs run on their own; give them ample time to write their files.
    static bool WaitFor(const std::function<bool()>& done)
    {
        // 600 polls 100 ms apart allow about 60 seconds; done is checked before the first sleep,
        // so a file already there returns at once.
        for (int i = 0; i < 600; ++i) {
            if (done())
                return true;
            Sleep(100);
        }
        return false;
    }
    static bool WaitForMarker(const std::string& file)
    {
        return WaitFor([&] {
            std::string text;
            // A missing or not yet written file leaves text empty and the poll goes on; reading
            // one word drops the line end that echo writes.
            std::ifstream(file) >> text;
            return text == "ran";
        });
    }
    static bool WaitForFile(const std::string& file)
    {
        // Only the file's existence counts here; the caller reads the content afterwards.
        return WaitFor([&] { return GetFileAttributesA(file.c_str()) != INVALID_FILE_ATTRIBUTES; });
    }

private:
    // The member outlives the test body, so the directory and every marker in it are removed only
    // after the test's waits are over.
    TScratchDirectory FScratch;
};
} // namespace

TEST_F(ShellModules, RunProgramStartsAProgramHiddenWithItsParameters)
{
    const std::string marker = PathOf("cmd-ran.txt");
    // The file name carries an environment variable for the shell to expand.
    EXPECT_TRUE(RunProgram("%SystemRoot%\\system32\\cmd.exe", "/c echo ran> \"" + marker + "\"", "", SW_HIDE));
    // The marker appears only if the variable in the program path was expanded and the parameters
    // reached cmd.exe.
    EXPECT_TRUE(WaitForMarker(marker));
}

TEST_F(ShellModules, RunProgramWithoutParametersOrVerbUsesTheDefaultAction)
{
    const std::string marker = PathOf("batch-ran.txt");
    // With empty parameters and an empty verb, the batch file must still run; the marker is the
    // only proof, since the program runs on its own.
    EXPECT_TRUE(RunProgram(WriteBatch("run.bat", marker), "", "", SW_HIDE));
    EXPECT_TRUE(WaitForMarker(marker));
}

TEST_F(ShellModules, RunProgramReportsAMissingFileWithoutADialog)
{
    // Both calls name a file that is not in the scratch directory; the second adds a parameter,
    // the "open" verb and a visible window, and must fail the same way.
    EXPECT_FALSE(RunProgram(PathOf("missing.exe"), "", "", SW_HIDE));
    EXPECT_FALSE(RunProgram(PathOf("missing.exe"), "-x", "open", SW_SHOWNORMAL));
}

TEST_F(ShellModules, OpenUrlThroughTheShellOpensTheAddress)
{
    const std::string marker = PathOf("url-ran.txt");
    // The batch file path serves as the address; true selects the shell route, and the marker
    // shows that the shell ran it.
    OpenUrl(WriteBatch("url.bat", marker), true, false);
    EXPECT_TRUE(WaitForMarker(marker));
}

TEST_F(ShellModules, OpenUrlWithoutTheShellStartsTheBrowserWithTheAddress)
{
    // The browser's folder has blanks in its path, as it has on every system.
    const std::string folder = PathOf("Program Files");
    // CreateDirectoryA returns zero when the folder cannot be made, and the ASSERT ends the test
    // there.
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    const std::string browser = folder + "\\iexplore.exe";
    // TRUE makes the copy fail rather than overwrite, so the browser is always the fresh probe.
    // Going by the reads below, the probe writes its show command and its command line to a file
    // named after itself plus ".started".
    ASSERT_TRUE(CopyFileA(BROWSER_PROBE_PATH, browser.c_str(), TRUE));
    // The address carries "?" and "&", which must reach the browser unchanged after its quoted
    // path.
    const std::string address = "http://127.0.0.1:9/play?list=1&from=tray";
    const struct {
        bool show;
        int showCommand;
    } cases[] = {{true, SW_SHOWNORMAL}, {false, SW_HIDE}};
    for (const auto& c : cases) {
        const std::string started = browser + ".started";
        OpenUrlInBrowser(browser, address, c.show);
        ASSERT_TRUE(WaitForFile(started)) << "show " << c.show;
        std::ifstream report(started, std::ios::binary);
        int showCommand = -1;
        std::string commandLine;
        report >> showCommand;
        // Skips the single separator between the show command number and the command line.
        report.ignore(1);
        std::getline(report, commandLine);
        EXPECT_EQ(showCommand, c.showCommand) << "show " << c.show;
        // Expected line: the browser path in quotes, because "Program Files" has a blank, then one
        // space and the address as it was given.
        EXPECT_EQ(commandLine, '"' + browser + "\" " + address);
        report.close();
        // Closing and deleting the report makes the next case's WaitForFile wait for a new report,
        // not find this one.
        DeleteFileA(started.c_str());
    }
}

TEST_F(ShellModules, OpenUrlWithoutTheShellFallsBackToTheShellWhenNoBrowserExists)
{
    const std::string marker = PathOf("fallback-ran.txt");
    // The "no browser" folder is never created, so the browser cannot start and the batch file
    // given as the address must be run by the shell.
    OpenUrlInBrowser(PathOf("no browser\\iexplore.exe"), WriteBatch("page.bat", marker), false);
    EXPECT_TRUE(WaitForMarker(marker));
}

TEST_F(ShellModules, FindOnFirstDriveTakesTheFirstDriveHoldingTheFile)
{
    const std::string file = PathOf("here.txt");
    std::ofstream(file) << "x";
    // The scratch path must start with a drive letter and a colon; for example,
    // "C:\\Temp\\x\\here.txt" leaves "\\Temp\\x\\here.txt" after the drive.
    ASSERT_GE(file.size(), 3u);
    ASSERT_EQ(file[1], ':');
    const std::string afterDrive = file.substr(2);
    // With the drive taken off the path, the search must find the file and give back the full
    // original path.
    EXPECT_EQ(FindOnFirstDrive(afterDrive), file);
    // No drive holds this path, so the candidate for the last drive tried, Z, is returned
    // unchanged.
    EXPECT_EQ(FindOnFirstDrive("\\vokaro-nowhere\\none.exe"), "Z:\\vokaro-nowhere\\none.exe")
        << "without a match the candidate for drive Z stands";
}

TEST(FindInternetExplorer, NamesTheBrowserOnTheFirstDriveOrFallsBackToDriveZ)
{
    const std::string browser = FindInternetExplorer();
    ASSERT_GE(browser.size(), 2u);
    // substr(1) keeps everything from the colon on, so only the drive letter may vary.
    EXPECT_EQ(browser.substr(1), ":\\Program Files\\Internet Explorer\\iexplore.exe");
    // Windows and Wine both install the program on the system drive.
    EXPECT_TRUE(FileExists(browser) || browser[0] == 'Z') << browser;
}

TEST(LoadImportedFunction, ResolvesOnceAndLoadsTheLibraryWhenNeeded)
{
    using TGetCurrentProcessId = DWORD WINAPI();
    // The pointer starts null, and a null pointer is what makes LoadImportedFunction look up the
    // address.
    TGetCurrentProcessId* getId = nullptr;
    LoadImportedFunction(getId, "kernel32.dll", "GetCurrentProcessId");
    ASSERT_NE(getId, nullptr);
    EXPECT_EQ(getId(), GetCurrentProcessId());

    // A set address is kept as it is: nothing is looked up.
    TGetCurrentProcessId* const resolved = getId;
    // The pointer is already set, so even a library that does not exist raises nothing and leaves
    // it unchanged.
    LoadImportedFunction(getId, "no-such-library.dll", "Nothing");
    EXPECT_EQ(getId, resolved);

    // A library the program has not loaded yet is loaded for the lookup.
    ASSERT_EQ(GetModuleHandleA("msacm32.dll"), nullptr);
    FARPROC acmVersion = nullptr;
    LoadImportedFunction(acmVersion, "msacm32.dll", "acmGetVersion");
    EXPECT_NE(acmVersion, nullptr);
    EXPECT_NE(GetModuleHandleA("msacm32.dll"), nullptr);
}

TEST(LoadImportedFunction, RaisesForAMissingLibraryOrFunction)
{
    // Both failing calls below must raise before writing, which the final check of address
    // confirms.
    FARPROC address = nullptr;
    try {
        LoadImportedFunction(address, "no-such-library.dll", "Nothing");
        ADD_FAILURE() << "no error for a missing library";
    } catch (const Exception& error) {
        // The message names the library alone.
        EXPECT_EQ(error.Message(), "Library not found: no-such-library.dll");
    }
    try {
        LoadImportedFunction(address, "kernel32.dll", "NoSuchFunction");
        ADD_FAILURE() << "no error for a missing function";
    } catch (const Exception& error) {
        // The message names the library and the function, joined by a dot.
        EXPECT_EQ(error.Message(), "Function not found: kernel32.dll.NoSuchFunction");
    }
    EXPECT_EQ(address, nullptr);
}
