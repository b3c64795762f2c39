// The helper as the upgrade engine starts it, on real files beside a stand-in program.

#include <gtest/gtest.h>

#include <algorithm>

#include "TestProcess.h"
#include "UpgraderFolder.h"

namespace {

constexpr DWORD ExitTimeout = 20000;
const std::string OldImage = StandInImage("old");
const std::string NewImage = StandInImage("new");
// Old and New are "image old" and "image new", which are the Describe forms of the two images.
const std::string Old = Describe(OldImage);
const std::string New = Describe(NewImage);

bool IsProgramName(const std::string& name)
{
    // Compares the last three characters with "exe" ignoring case, so "SETUP.EXE" and "Tool.Exe"
    // both count.
    return name.size() >= 3 && lstrcmpiA(name.substr(name.size() - 3).c_str(), "exe") == 0;
}

// The files of a folder, without the stand-in's log.
std::vector<std::string> FilesOf(const TProgramFolder& folder)
{
    std::vector<std::string> names = folder.Listing();
    names.erase(std::remove(names.begin(), names.end(), "standin.log"), names.end());
    // Listing follows the file system's order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    return names;
}

// Runs the helper to its end with the program not running.
void RunHelper(const std::string& commandLine)
{
    TRawProcess helper(commandLine);
    ASSERT_TRUE(helper.Started());
    ASSERT_TRUE(helper.WaitForExit(ExitTimeout)) << commandLine;
}

TEST(Upgrader, WaitsWhileTheProgramRunsAndReplacesItsFilesAfterItEnded)
{
    const TProgramFolder folder;
    folder.Put("app.exe", OldImage);
    folder.Put("readme.txt", "old readme");
    folder.Put("app.exe.uTMP", NewImage, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY);
    folder.Put("readme.txt.uTMP", "new readme", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY);
    // The process ID in the name keeps test processes that run side by side from sharing an event.
    const std::string releaseName = "vokaro-release-" + std::to_string(GetCurrentProcessId());
    // The event is manual-reset, so once it is set it stays set for every waiter.
    const TScopedHandle namedRelease(CreateEventA(nullptr, TRUE, FALSE, releaseName.c_str()));

    TRawProcess program("\"" + folder.PathOf("app.exe") + "\" /hold:" + releaseName);
    // The held program has logged its start, so it is running before the helper starts.
    ASSERT_TRUE(folder.WaitForLog(1));
    TRawProcess helper(HelperCommandLine(folder.PathOf("app.exe"), "/afterupgrade", '0', false));

    // While the program runs, the helper waits and touches nothing.
    EXPECT_FALSE(helper.WaitForExit(1500));
    EXPECT_EQ(folder.Content("app.exe"), Old);
    EXPECT_EQ(folder.Get("readme.txt"), "old readme");
    EXPECT_TRUE(folder.Exists("readme.txt.uTMP"));

    SetEvent(namedRelease.Get());
    ASSERT_TRUE(program.WaitForExit(ExitTimeout));
    ASSERT_TRUE(helper.WaitForExit(ExitTimeout));
    EXPECT_EQ(folder.Content("app.exe"), New);
    EXPECT_EQ(folder.Get("readme.txt"), "new readme");
    // The hidden and temporary attributes of the .uTMP files are not carried over; only archive
    // remains.
    EXPECT_EQ(folder.Attributes("app.exe"), static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
    EXPECT_EQ(folder.Attributes("readme.txt"), static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
    EXPECT_EQ(FilesOf(folder), (std::vector<std::string>{"app.exe", "readme.txt"}));
    ASSERT_TRUE(folder.WaitForLog(2));
    // The second log line is the helper's restart of the program, now the new image, with the
    // restart parameters.
    EXPECT_EQ(folder.Log()[1], "app.exe|new|/afterupgrade");
}

// Self-upgrade: the first downloaded program stands for the program unless the program's own
// file was downloaded; "exe" in any letter case names a program; every other file keeps its
// name.
TEST(Upgrader, PutsEachDownloadInPlace)
{
    const std::vector<std::vector<std::string>> offers = {
        {"new.exe", "other.exe"},
        {"SETUP.EXE", "readme.txt"},
        {"Tool.Exe", "app.exe", "readme.txt"},
        {},
    };
    for (const std::vector<std::string>& offer : offers) {
        SCOPED_TRACE(testing::PrintToString(offer));
        const TProgramFolder folder;
        folder.Put("app.exe", OldImage);
        for (const std::string& name : offer)
            folder.Put(name + ".uTMP", IsProgramName(name) ? StandInImage(name) : name,
                       FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY);

        // What the helper will find, in its order, and where each file must end up.
        std::vector<std::pair<std::string, std::string>> expected = {{"app.exe", Old}};
        // When app.exe itself was downloaded, no other program is redirected to it. For example,
        // "Tool.Exe" keeps its own name.
        const bool ownFileDownloaded = std::find(offer.begin(), offer.end(), "app.exe") != offer.end();
        bool programTaken = ownFileDownloaded;
        // Listing order matters: the first program name found here, not the first in the offer,
        // becomes app.exe.
        for (std::string listed : folder.Listing("*.uTMP")) {
            // Removing the 5 characters of ".uTMP" gives the name the download is put under.
            const std::string name = listed.substr(0, listed.size() - 5);
            const std::string content = folder.Content(listed);
            const std::string target = !programTaken && IsProgramName(name) ? "app.exe" : name;
            programTaken = programTaken || IsProgramName(name);
            expected.erase(std::remove_if(expected.begin(), expected.end(),
                                          [&](const auto& file) { return file.first == target; }),
                           expected.end());
            expected.emplace_back(target, content);
        }

        RunHelper(HelperCommandLine(folder.PathOf("app.exe"), "/afterupgrade", '0', false));
        std::vector<std::string> names;
        for (const auto& [name, content] : expected) {
            EXPECT_EQ(folder.Content(name), content) << name;
            EXPECT_EQ(folder.Attributes(name), static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE)) << name;
            names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        EXPECT_EQ(FilesOf(folder), names);
        ASSERT_TRUE(folder.WaitForLog(1));
        // Cutting the 6 characters of "image " from the description leaves the tag of whichever
        // image ended up as app.exe.
        const std::string tag = folder.Content("app.exe").substr(6);
        EXPECT_EQ(folder.Log()[0], "app.exe|" + tag + "|/afterupgrade");
    }
}

// Setup mode: the downloaded setup program, hidden, runs with the restart parameters; once it
// ended it is deleted and the program starts with the same parameters.
TEST(Upgrader, RunsTheSetupProgramThenStartsTheProgram)
{
    for (const std::string setupName : {"setup.exe", "SETUP.EXE"}) {
        SCOPED_TRACE(setupName);
        const TProgramFolder folder;
        folder.Put("app.exe", OldImage);
        folder.Put(setupName + ".uTMP", StandInImage("setup"), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY);
        folder.Put("readme.txt.uTMP", "new readme", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY);
        const std::string releaseName = "vokaro-setup-" + std::to_string(GetCurrentProcessId()) + setupName;
        const TScopedHandle release(CreateEventA(nullptr, TRUE, FALSE, releaseName.c_str()));
        const std::string params = "/VERYSILENT /SUPPRESSMSGBOXES /hold:" + releaseName;

        TRawProcess helper(HelperCommandLine(folder.PathOf("app.exe"), params, '1', true));
        ASSERT_TRUE(folder.WaitForLog(1));
        // The setup program runs under its name without ".uTMP", with exactly the restart
        // parameters.
        EXPECT_EQ(folder.Log()[0], setupName + "|setup|" + params);
        // The setup file keeps its hidden attribute while it runs, and app.exe is not touched.
        EXPECT_EQ(folder.Attributes(setupName), static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
        EXPECT_EQ(folder.Get("readme.txt"), "new readme");
        EXPECT_EQ(folder.Content("app.exe"), Old);
        // The program waits for the setup program's end.
        EXPECT_FALSE(helper.WaitForExit(1000));
        // Only the setup program has logged so far, because the program starts only after setup
        // ends.
        EXPECT_EQ(folder.Log().size(), 1u);

        SetEvent(release.Get());
        ASSERT_TRUE(helper.WaitForExit(ExitTimeout));
        ASSERT_TRUE(folder.WaitForLog(2));
        // The program gets the same parameters, including "/hold:". The event is still set, so its
        // wait ends at once.
        EXPECT_EQ(folder.Log()[1], "app.exe|old|" + params);
        // After the program starts, the setup file is gone and the other download is in place.
        EXPECT_EQ(FilesOf(folder), (std::vector<std::string>{"app.exe", "readme.txt"}));
    }
}

TEST(Upgrader, SetupModeWithoutASetupProgramStartsTheProgramOnce)
{
    const TProgramFolder folder;
    folder.Put("app.exe", OldImage);
    folder.Put("readme.txt.uTMP", "new readme", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY);
    RunHelper(HelperCommandLine(folder.PathOf("app.exe"), "/VERYSILENT", '1', false));
    ASSERT_TRUE(folder.WaitForLog(1));
    // The pause gives a second start time to show in the log before the log is checked for exactly
    // one line.
    Sleep(500);
    EXPECT_EQ(folder.Log(), std::vector<std::string>{"app.exe|old|/VERYSILENT"});
    EXPECT_EQ(folder.Get("readme.txt"), "new readme");
    EXPECT_EQ(FilesOf(folder), (std::vector<std::string>{"app.exe", "readme.txt"}));
}

// Program paths as they come: unquoted with single blanks (rebuilt from the split arguments),
// quoted with two blanks in a row or a "+", and a helper that lies in a folder with blanks.
TEST(Upgrader, TakesProgramPathsWithBlanksAndPlus)
{
    struct TCase {
        const char* folder;
        bool quoted;
    } cases[] = {
        {"Program Files Vokaro", false},
        {"Program  Files+Vokaro", true},
        {"Vo+karo", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.folder);
        const TProgramFolder folder(c.folder);
        folder.Put("app.exe", OldImage);
        folder.Put("app.exe.uTMP", NewImage, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY);
        // The helper runs from a copy with a blank in its name, inside the program folder.
        const std::string helper = folder.PathOf("Upgrader copy.exe");
        ASSERT_TRUE(CopyFileA(UPGRADER_EXE_PATH, helper.c_str(), FALSE));
        // The parameters contain blanks. An unquoted program path with single blanks must be
        // rebuilt from the split arguments.
        RunHelper(HelperCommandLine(folder.PathOf("app.exe"), "/afterupgrade /x y", '0', c.quoted, helper));
        EXPECT_EQ(folder.Content("app.exe"), New);
        ASSERT_TRUE(folder.WaitForLog(1));
        EXPECT_EQ(folder.Log()[0], "app.exe|new|/afterupgrade /x y");
    }
}

std::string WindowText(HWND window)
{
    char text[512] = {};
    GetWindowTextA(window, text, sizeof(text));
    return text;
}

// Collects the text of every static control that has text into one string, in enumeration order;
// statics with no text, such as an icon, are skipped.
BOOL CALLBACK CollectStaticText(HWND child, LPARAM texts)
{
    char className[64] = {};
    GetClassNameA(child, className, sizeof(className));
    if (lstrcmpiA(className, "Static") == 0 && GetWindowTextLengthA(child) > 0)
        reinterpret_cast<std::string*>(texts)->append(WindowText(child));
    return TRUE;
}

TEST(Upgrader, WithoutArgumentsOnlyShowsTheInformationBox)
{
    const TProgramFolder folder;
    folder.Put("app.exe", OldImage);
    folder.Put("app.exe.uTMP", NewImage);
    TRawProcess helper(UPGRADER_EXE_PATH, folder.Path());
    HWND box = nullptr;
    // The box is filled in before it shows.
    ASSERT_TRUE(WaitUntil([&] {
        box = FindProcessWindow("#32770", helper.Id());
        return box != nullptr && IsWindowVisible(box);
    }, ExitTimeout));
    EXPECT_EQ(WindowText(box), "Upgrade helper");
    std::string text;
    EnumChildWindows(box, CollectStaticText, reinterpret_cast<LPARAM>(&text));
    // The text must begin with the first line and go on past it.
    EXPECT_EQ(text.rfind("Self-upgrade helper of the upgrade engine.\r\n", 0), 0u) << text;
    EXPECT_GT(text.size(), std::string("Self-upgrade helper of the upgrade engine.\r\n").size());

    EXPECT_FALSE(helper.WaitForExit(0));
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(helper.WaitForExit(ExitTimeout));
    // Closing the box changes no file and starts no program.
    EXPECT_EQ(folder.Content("app.exe"), Old);
    EXPECT_EQ(folder.Content("app.exe.uTMP"), New);
    EXPECT_TRUE(folder.Log().empty());
}

} // namespace
