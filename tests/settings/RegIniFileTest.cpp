// The INI-or-registry storage on real files and real registry keys.

#include <gtest/gtest.h>

#include <windows.h>

#include "Exceptions.h"
#include "Registry.h"
#include "TestFiles.h"
#include "UltraRegIniModules.h"

namespace {
// The running program's file name without its folder and extension; "C:\t\RegIni.exe" gives
// "RegIni". With no backslash or no dot the whole name is kept, because npos + 1 is 0 and substr
// to npos takes everything.
std::string ProgramName()
{
    char path[MAX_PATH + 1] = {};
    // The buffer has one char more than MAX_PATH and starts zeroed, so the string is terminated
    // even when the path is cut short.
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    const std::string file = path;
    const std::string name = file.substr(file.find_last_of('\\') + 1);
    return name.substr(0, name.rfind('.'));
}

// Removes the test's registry key before and after each test.
class TRegistryScratch {
public:
    // Removing the key on construction as well clears what an earlier run that stopped halfway
    // left behind.
    explicit TRegistryScratch(const std::string& path) : FPath(path) { Remove(); }
    ~TRegistryScratch() { Remove(); }

private:
    // The result is ignored; a key that is not there is not an error here.
    void Remove() const { RegDeleteTreeA(HKEY_CURRENT_USER, FPath.c_str()); }
    std::string FPath;
};
} // namespace

TEST(UltraRegIniFile, ReadsIniIntegersInEveryForm)
{
    const TScratchFolder folder;
    const std::string file = folder.Path() + "values.ini";
    // Covers decimal, 0x, 0X and $ prefixes, signs, a value beyond 32 bits, empty and bare
    // prefixes, and spaces around the number.
    WriteTextFile(file, "[S]\r\nhex=0x1F\r\ndollar=$FF\r\ndecimal=255\r\nupper=0XFF\r\nnegative=-12\r\n"
                        "all=$FFFFFFFF\r\nbad=12abc\r\nbare=0x\r\ndollarOnly=$\r\nempty=\r\nhuge=99999999999\r\n"
                        "spaced=  42  \r\n");
    TUltraRegIniFile storage(nullptr);
    storage.SetPath(file);
    struct TCase {
        const char* ident;
        int32_t expected;
    } cases[] = {
        {"hex", 31},         {"dollar", 255}, {"decimal", 255}, {"upper", 255},  {"negative", -12},
        {"all", -1},         {"bad", 7},      {"bare", 7},      {"dollarOnly", 7}, {"empty", 7},
        {"huge", 7},         {"missing", 7},  {"spaced", 42},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(storage.ReadInteger("S", c.ident, 7), c.expected) << c.ident;
    EXPECT_EQ(storage.ReadInteger("NoSection", "hex", 7), 7);
    // ReadBool goes through the same parsing: 0x1F is 31, not zero, so true; a bad value keeps the
    // default, true here.
    EXPECT_TRUE(storage.ReadBool("S", "hex", false));
    EXPECT_FALSE(storage.ReadBool("S", "missing", false));
    EXPECT_TRUE(storage.ReadBool("S", "bad", true));
}

TEST(UltraRegIniFile, WritesAndReadsBackAnIniFile)
{
    const TScratchFolder folder;
    const std::string file = folder.Path() + "out.ini";
    TUltraRegIniFile storage(nullptr);
    storage.SetPath(file);
    storage.WriteString("General", "Name", "value with spaces");
    storage.WriteInteger("General", "Width", -640);
    storage.WriteBool("General", "On", true);
    // 0.25 is exact in binary, so the float survives the write and read unchanged.
    storage.WriteFloat("General", "Ratio", 0.25);
    EXPECT_EQ(storage.ReadString("General", "Name", ""), "value with spaces");
    EXPECT_EQ(storage.ReadInteger("General", "Width", 0), -640);
    EXPECT_TRUE(storage.ReadBool("General", "On", false));
    EXPECT_DOUBLE_EQ(storage.ReadFloat("General", "Ratio", 1), 0.25);
    // A key whose text is not a number reads as the float default.
    EXPECT_DOUBLE_EQ(storage.ReadFloat("General", "Name", 1.5), 1.5);
    const std::string text = ReadTextFile(file);
    EXPECT_NE(text.find("Width=-640"), std::string::npos) << text;
    EXPECT_NE(text.find("On=1"), std::string::npos) << text;

    // A string comes back with at most 2047 characters.
    storage.WriteString("General", "Long", std::string(3000, 'x'));
    // Only 2047 of the 3000 characters come back.
    EXPECT_EQ(storage.ReadString("General", "Long", ""), std::string(2047, 'x'));
}

TEST(UltraRegIniFile, AFailedIniWriteRaisesAnError)
{
    const TScratchFolder folder;
    // The folders do not exist, so the write fails; the error names the full file path.
    const std::string file = folder.Path() + "no\\such\\folder\\out.ini";
    TUltraRegIniFile storage(nullptr);
    storage.SetPath(file);
    try {
        storage.WriteString("S", "a", "b");
        FAIL() << "no error";
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), "Unable to write to " + file);
    }
}

TEST(UltraRegIniFile, AnEmptyPathBecomesTheProgramsIniFile)
{
    TUltraRegIniFile storage(nullptr);
    // The read comes first, so Path() is checked once the storage has been used.
    EXPECT_EQ(storage.ReadString("S", "a", "default"), "default");
    char program[MAX_PATH + 1] = {};
    GetModuleFileNameA(nullptr, program, MAX_PATH);
    const std::string expected = std::string(program).substr(0, std::string(program).rfind('.')) + ".ini";
    EXPECT_EQ(storage.Path(), expected);
}

TEST(UltraRegIniFile, ReopensOnlyForANewValue)
{
    const TScratchFolder folder;
    WriteTextFile(folder.Path() + "a.ini", "[S]\r\nk=a\r\n");
    WriteTextFile(folder.Path() + "b.ini", "[S]\r\nk=b\r\n");
    TUltraRegIniFile storage(nullptr);
    // A new storage starts out changed; the first read opens it and clears the flag.
    EXPECT_TRUE(storage.Changed());
    storage.SetPath(folder.Path() + "a.ini");
    EXPECT_EQ(storage.ReadString("S", "k", ""), "a");
    EXPECT_FALSE(storage.Changed());

    storage.SetPath(folder.Path() + "a.ini");
    // These three equal the storage's present values, so the flag stays clear and nothing is
    // reopened.
    storage.SetPathType(ptIniFile);
    storage.SetRegKey(hkeyCurrentUser);
    storage.SetRegAccess({keyAllAccess});
    EXPECT_FALSE(storage.Changed());

    storage.SetPath(folder.Path() + "b.ini");
    EXPECT_TRUE(storage.Changed());
    // Reading "b" shows the new path was really opened.
    EXPECT_EQ(storage.ReadString("S", "k", ""), "b");
    storage.SetRegAccess({keyRead});
    // A new access set also marks the storage changed.
    EXPECT_TRUE(storage.Changed());
}

TEST(UltraRegIniFile, MapsRootKeysAndAccessRights)
{
    EXPECT_EQ(RegKeyHandle(hkeyClassesRoot), HKEY_CLASSES_ROOT);
    EXPECT_EQ(RegKeyHandle(hkeyCurrentUser), HKEY_CURRENT_USER);
    // 0x80000006 is the value of the HKEY_DYN_DATA root.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(RegKeyHandle(hkeyDynData)), 0x80000006u);
    struct TCase {
        TUltraRegAccess access;
        REGSAM mask;
    } cases[] = {
        {{}, 0},
        {{keyQueryValue, keySetValue, keyCreateSubKey, keyEnumerateSubKeys, keyNotify, keyCreateLink}, 0x3F},
        {{keyRead}, 0x20019},
        {{keyWrite}, 0x20006},
        {{keyExecute, keyCreateLink}, 0x20039},
        {{keyAllAccess}, 0xF003F},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(RegAccessMask(c.access), c.mask);
}

TEST(UltraRegIniFile, CreatesTheDefaultRegistryKeyOnFirstUse)
{
    // The key a registry storage uses when no path is given, built from the test program's own
    // name.
    const std::string key = "Software\\Temp\\" + ProgramName();
    const TRegistryScratch scratch(key);
    TUltraRegIniFile storage(nullptr);
    storage.SetPathType(ptRegistry);
    EXPECT_EQ(storage.ReadInteger("S", "missing", 5), 5);
    // After first use the storage reports its path with a leading backslash.
    EXPECT_EQ(storage.Path(), "\\" + key);
    EXPECT_TRUE(TRegistryKey(HKEY_CURRENT_USER, key).IsOpen());
}

TEST(UltraRegIniFile, KeepsSectionsAsSubkeysOfTheRegistryKey)
{
    const std::string key = "Software\\Temp\\VokaroSettingsTest";
    const TRegistryScratch scratch(key);
    TUltraRegIniFile storage(nullptr);
    storage.SetPathType(ptRegistry);
    storage.SetPath("\\" + key);
    // The integer is stored as a registry number, since a plain TRegistryKey reads it back as 640
    // below.
    storage.WriteInteger("General", "Width", 640);
    storage.WriteString("General", "Hex", "0x1F");
    storage.WriteString("General", "Bad", "12abc");
    storage.WriteBool("General", "On", true);
    storage.WriteFloat("General", "Ratio", 1.5);
    EXPECT_EQ(storage.ReadInteger("General", "Width", 0), 640);
    // A string value is parsed like INI text: "0x1F" reads as 31, and "12abc" as the default 3.
    EXPECT_EQ(storage.ReadInteger("General", "Hex", 0), 31);
    EXPECT_EQ(storage.ReadInteger("General", "Bad", 3), 3);
    EXPECT_EQ(storage.ReadString("General", "Hex", ""), "0x1F");
    EXPECT_EQ(storage.ReadString("General", "Missing", "d"), "d");
    EXPECT_EQ(storage.ReadInteger("Nowhere", "Width", 9), 9);
    EXPECT_TRUE(storage.ReadBool("General", "On", false));
    EXPECT_DOUBLE_EQ(storage.ReadFloat("General", "Ratio", 0), 1.5);

    const TRegistryKey section(HKEY_CURRENT_USER, key + "\\General");
    uint32_t width = 0;
    ASSERT_TRUE(section.ReadInteger("Width", width));
    EXPECT_EQ(width, 640u);
    EXPECT_EQ(section.ReadString("Hex"), "0x1F");

    // A read-only storage reads, and refuses to write.
    storage.SetRegAccess({keyRead});
    EXPECT_EQ(storage.ReadInteger("General", "Width", 0), 640);
    // With only read access every write throws, whether the section exists or not.
    EXPECT_THROW(storage.WriteInteger("General", "Width", 1), Exception);
    EXPECT_THROW(storage.WriteString("Other", "a", "b"), Exception);
}

TEST(UltraRegIniFile, ChangingThePathOpensAnotherKey)
{
    const std::string first = "Software\\Temp\\VokaroSettingsTestA";
    const std::string second = "Software\\Temp\\VokaroSettingsTestB";
    const TRegistryScratch firstScratch(first);
    const TRegistryScratch secondScratch(second);
    TUltraRegIniFile storage(nullptr);
    storage.SetPathType(ptRegistry);
    // These paths have no leading backslash and still land under HKEY_CURRENT_USER, as the checks
    // below show.
    storage.SetPath(first);
    storage.WriteInteger("S", "v", 1);
    // A new path makes the storage open the second key, so the second write does not go into the
    // first.
    storage.SetPath(second);
    storage.WriteInteger("S", "v", 2);
    uint32_t value = 0;
    ASSERT_TRUE(TRegistryKey(HKEY_CURRENT_USER, first + "\\S").ReadInteger("v", value));
    EXPECT_EQ(value, 1u);
    ASSERT_TRUE(TRegistryKey(HKEY_CURRENT_USER, second + "\\S").ReadInteger("v", value));
    EXPECT_EQ(value, 2u);
}
