/*
 * Checks GetAssociatedProgram, which follows an extension's default value to its class key, picks
 * a verb under shell and returns the program part of that verb's command. Also checks BrowseURL,
 * which, as the expected output shows, starts the associated .html program for just one of the
 * addresses given. TClassesFixture makes the registry entries each test needs under
 * HKEY_CLASSES_ROOT and undoes them in its destructor. ShellAssociation holds one as a member, so
 * the cleanup runs after each test. The browser test registers a probe program as the .html
 * handler and reads back the file it writes to see what was started.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

#include "FileSystem.h"
#include "InternetUtilsWin.h"

namespace {

// Registry keys under the classes root with their default values; the keys made are removed
// and an existing key's default value is put back.
class TClassesFixture {
public:
    ~TClassesFixture()
    {
        // Values are restored newest first, so when one path was saved twice, its earliest value,
        // the original, is written last.
        for (auto it = FSaved.rbegin(); it != FSaved.rend(); ++it)
            RegSetValueA(HKEY_CLASSES_ROOT, it->first.c_str(), REG_SZ, it->second.c_str(), 0);
        // Created keys are removed in reverse order of creation, and RegDeleteTreeA takes any
        // subkeys along.
        for (auto it = FCreated.rbegin(); it != FCreated.rend(); ++it)
            RegDeleteTreeA(HKEY_CLASSES_ROOT, it->c_str());
    }

    // Creates the key (or reuses it) and sets its default value; a null value leaves it unset.
    bool Set(const std::string& path, const char* value)
    {
        HKEY key = nullptr;
        DWORD disposition = 0;
        if (RegCreateKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                            &disposition) != ERROR_SUCCESS)
            return false;
        // A key that did not exist is only recorded for deletion, since it has no earlier value to
        // keep.
        if (disposition == REG_CREATED_NEW_KEY) {
            FCreated.push_back(path);
        } else if (value != nullptr) {
            // An existing key's default value, up to 1024 bytes, is saved before it is
            // overwritten. With a null value nothing is written, so nothing is saved.
            char saved[1024] = {};
            LONG size = sizeof(saved);
            RegQueryValueA(HKEY_CLASSES_ROOT, path.c_str(), saved, &size);
            FSaved.emplace_back(path, saved);
        }
        // The size includes the terminating null that REG_SZ data carries.
        const bool written =
            value == nullptr || RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                                               static_cast<DWORD>(strlen(value) + 1)) == ERROR_SUCCESS;
        RegCloseKey(key);
        return written;
    }

private:
    std::vector<std::string> FCreated;
    std::vector<std::pair<std::string, std::string>> FSaved;
};

class ShellAssociation : public testing::Test {
protected:
    void Register(const std::vector<std::pair<std::string, const char*>>& keys)
    {
        for (const auto& key : keys)
            ASSERT_TRUE(FClasses.Set(key.first, key.second)) << key.first;
    }

    TClassesFixture FClasses;
};

std::string ReadText(const std::string& fileName)
{
    // A file that does not exist yet reads as an empty string.
    std::ifstream file(fileName, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace

TEST_F(ShellAssociation, FindsTheProgramOfTheOpenVerb)
{
    Register({{".vktopen", "VokaroTest.Open"},
              {"VokaroTest.Open\\shell\\open\\command", "\"C:\\Program Files\\Vk\\viewer.exe\" \"%1\""},
              {"VokaroTest.Open\\shell\\edit\\command", "editor.exe %1"}});
    // The quotes around the program path are dropped together with the arguments, and the edit
    // verb is not consulted.
    EXPECT_EQ(GetAssociatedProgram(".vktopen"), "C:\\Program Files\\Vk\\viewer.exe");
}

TEST_F(ShellAssociation, PrefersAVerbNamedLikeOpenThenAnyVerbWithACommand)
{
    Register({{".vktreopen", "VokaroTest.Reopen"},
              {"VokaroTest.Reopen\\shell\\edit\\command", "editor.exe %1"},
              {"VokaroTest.Reopen\\shell\\Reopen\\command", "reopener.exe /r %1"},
              {".vktprint", "VokaroTest.Print"},
              {"VokaroTest.Print\\shell\\aaa", nullptr},
              {"VokaroTest.Print\\shell\\edit\\command", ""},
              {"VokaroTest.Print\\shell\\print\\command", "C:\\Tools\\printer.exe /p %1"},
              {".vktnocommand", "VokaroTest.NoCommand"},
              {"VokaroTest.NoCommand\\shell\\openlater", nullptr},
              {"VokaroTest.NoCommand\\shell\\print\\command", "printer.exe %1"}});
    // Reopen is taken over edit because its name contains open in another case. An unquoted
    // command ends at its first space.
    EXPECT_EQ(GetAssociatedProgram(".vktreopen"), "reopener.exe");
    // aaa has no command and edit has an empty one, so the search moves on to print.
    EXPECT_EQ(GetAssociatedProgram(".vktprint"), "C:\\Tools\\printer.exe");
    // The verb named like "open" is chosen even though it has no command.
    EXPECT_EQ(GetAssociatedProgram(".vktnocommand"), "");
}

TEST_F(ShellAssociation, MissingAssociationsGiveNothing)
{
    Register({{".vktnotype", "VokaroTest.NoSuchType"}, {".vktempty", ""}});
    // A class without keys, an empty class name, an unregistered extension, and empty or bare-dot
    // text all give an empty string.
    EXPECT_EQ(GetAssociatedProgram(".vktnotype"), "");
    EXPECT_EQ(GetAssociatedProgram(".vktempty"), "");
    EXPECT_EQ(GetAssociatedProgram(".vktunregistered"), "");
    EXPECT_EQ(GetAssociatedProgram(""), "");
    EXPECT_EQ(GetAssociatedProgram("."), "");
}

TEST_F(ShellAssociation, BrowseURLOpensOnlyWebAddressesInTheAssociatedBrowser)
{
    // The output name carries the process id, so runs at the same time do not mix, and any old
    // file is removed first.
    const std::string output = ExtractFilePath(URL_PROBE_PATH) + "UrlProbe-" + std::to_string(GetCurrentProcessId()) + ".txt";
    DeleteFileA(output.c_str());
    // Child processes inherit this environment variable, so the probe started through the
    // association receives the output path.
    SetEnvironmentVariableA("VOKARO_URL_PROBE_OUT", output.c_str());
    const std::string command = std::string("\"") + URL_PROBE_PATH + "\" \"%1\"";
    // Makes the probe the open command for .html, with the address as one quoted argument. The
    // fixture puts the earlier .html setting back afterwards.
    Register({{".html", "VokaroTest.Browser"}, {"VokaroTest.Browser\\shell\\open\\command", command.c_str()}});

    BrowseURL("file:///C:/windows/system32/calc.exe", true);
    BrowseURL("ftp://files.example.com/setup.exe", true);
    BrowseURL("http://www.example.com/\" --switch", true);
    BrowseURL("www.example.com/download?v=2&x=a b --switch", true);

    // Each start writes a line; the one web address is the only one, and one argument.
    std::string text;
    // Polls up to 200 times at 50 ms each, ten seconds in all, for the first line. It then waits
    // 300 ms more so that any further start would have written before the final read.
    for (int attempt = 0; attempt < 200 && text.find('\n') == std::string::npos; ++attempt) {
        Sleep(50);
        text = ReadText(output);
    }
    Sleep(300);
    text = ReadText(output);
    DeleteFileA(output.c_str());
    EXPECT_EQ(text, "1|http://www.example.com/download?v=2&x=a b --switch\n");
}
