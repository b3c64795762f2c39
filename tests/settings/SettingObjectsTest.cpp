// Setting objects and their container, on real INI files.

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "FileSystem.h"
#include "Process.h"
#include "TestFiles.h"
#include "UltraRegIniModules.h"
#include "UltraSettingBase.h"

namespace {
// Records what reaches it; reads one key, and fails on demand.
class TRecordingSetting : public TUltraSettingObject {
public:
    // The log is held by reference, so the caller's vector must outlive the setting.
    TRecordingSetting(const std::string& section, std::vector<std::string>& log) : TUltraSettingObject(nullptr), FLog(log)
    {
        Section = section;
    }

    void LoadSettings() override
    {
        // The base class runs first; the log line then shows which section the storage handed in,
        // or "none" when there is no storage.
        TUltraSettingObject::LoadSettings();
        FLog.push_back(Section + (IniFile != nullptr ? " storage " + IniFile->Section : " none"));
        Value = ReadInteger("Value", -1);
        // The throw comes after Value and before After, so a test can see how far the read got.
        if (Fail)
            throw std::runtime_error("load failed");
        After = ReadInteger("After", -1);
    }
    void SaveSettings() override
    {
        TUltraSettingObject::SaveSettings();
        WriteInteger("Value", Value);
    }
    // Both hooks log the file name; the closing hook still sees the old name.
    void OptionsFileOpened() override { FLog.push_back("opened " + OptionsFileName()); }
    void OptionsFileClosing() override { FLog.push_back("closing " + OptionsFileName()); }

    int Value = 0;
    int After = 0;
    bool Fail = false;

private:
    std::vector<std::string>& FLog;
};

// Three members, A, B and C, each added under its own section name; AddSetting answers its index,
// 0, 1 and 2.
struct TContainer {
    explicit TContainer(std::vector<std::string>& log) : Settings(nullptr)
    {
        for (const char* section : {"A", "B", "C"}) {
            auto setting = std::make_unique<TRecordingSetting>(section, log);
            // The raw pointer is taken before the move; after it the container owns the member and
            // Members only points at it.
            Members.push_back(setting.get());
            EXPECT_EQ(Settings.AddSetting(std::move(setting)), static_cast<int>(Members.size()) - 1);
        }
    }
    TUltraSettingsObject Settings;
    std::vector<TRecordingSetting*> Members;
};
} // namespace

TEST(UltraSettingObject, WithoutStorageReadsDefaultsAndWritesNothing)
{
    const TScratchFolder folder;
    const std::string named = folder.Path() + "named.ini";
    // The file a storage without a path would fall back to.
    const std::string fallback = ChangeFileExt(ProgramFileName(), ".ini");
    ASSERT_FALSE(FileIsThere(fallback));
    std::vector<std::string> log;
    TRecordingSetting setting("S", log);
    // A name alone is no storage: only a container's pass hands one out.
    setting.SetOptionsFileName(named);
    // With no storage every read answers its default and every write is dropped.
    EXPECT_EQ(setting.ReadInteger("a", 4), 4);
    EXPECT_EQ(setting.ReadString("a", "d"), "d");
    EXPECT_TRUE(setting.ReadBool("a", true));
    EXPECT_DOUBLE_EQ(setting.ReadFloat("a", 2.5), 2.5);
    setting.WriteString("a", "b");
    setting.WriteInteger("a", 1);
    setting.WriteBool("a", true);
    setting.WriteFloat("a", 1.5);
    EXPECT_FALSE(FileIsThere(named));
    EXPECT_FALSE(FileIsThere(fallback));
    EXPECT_EQ(setting.ReadString("a", "d"), "d");
}

TEST(UltraSettingObject, RunsTheFileHooksOnlyForChanges)
{
    std::vector<std::string> log;
    TRecordingSetting setting("S", log);
    // "one" opens, "one" again does nothing, "two" closes one and opens two, "" closes two, and ""
    // again does nothing.
    setting.SetOptionsFileName("one");
    setting.SetOptionsFileName("one");
    setting.SetOptionsFileName("two");
    setting.SetOptionsFileName("");
    setting.SetOptionsFileName("");
    EXPECT_EQ(log, (std::vector<std::string>{"opened one", "closing one", "opened two", "closing two"}));
}

TEST(UltraSettingsObject, LoadsEveryMemberFromOneStorage)
{
    const TScratchFolder folder;
    const std::string file = folder.Path() + "s.ini";
    WriteTextFile(file, "[A]\r\nValue=1\r\n[B]\r\nValue=0x2\r\n[C]\r\nValue=$3\r\n");
    std::vector<std::string> log;
    TContainer container(log);
    EXPECT_EQ(container.Settings.Count(), 3);
    // Items answers the member at an index and nullptr outside 0 to Count() - 1.
    EXPECT_EQ(container.Settings.Items(1), container.Members[1]);
    EXPECT_EQ(container.Settings.Items(-1), nullptr);
    EXPECT_EQ(container.Settings.Items(3), nullptr);

    // The container passes its file name on to each member.
    container.Settings.SetOptionsFileName(file);
    for (const TRecordingSetting* member : container.Members)
        EXPECT_EQ(member->OptionsFileName(), file);
    log.clear();
    container.Settings.LoadSettings();
    // One storage serves the whole pass; each member finds its own section set in it, and they
    // load in the order they were added.
    EXPECT_EQ(log, (std::vector<std::string>{"A storage A", "B storage B", "C storage C"}));
    EXPECT_EQ(container.Members[0]->Value, 1);
    // "0x2" and "$3" read as 2 and 3.
    EXPECT_EQ(container.Members[1]->Value, 2);
    EXPECT_EQ(container.Members[2]->Value, 3);
    // The storage is handed out only for the pass and taken back afterwards.
    for (const TRecordingSetting* member : container.Members)
        EXPECT_EQ(member->IniFile, nullptr);

    container.Members[0]->Value = 42;
    container.Settings.SaveSettings();
    EXPECT_NE(ReadTextFile(file).find("Value=42"), std::string::npos);
}

TEST(UltraSettingsObject, AFailingMemberStopsThePassAndClosesTheStorage)
{
    const TScratchFolder folder;
    const std::string file = folder.Path() + "s.ini";
    WriteTextFile(file, "[A]\r\nValue=1\r\nAfter=1\r\n[B]\r\nValue=2\r\nAfter=2\r\n[C]\r\nValue=3\r\n");
    std::vector<std::string> log;
    TContainer container(log);
    // B throws after reading Value, so A is done, B is half done and C is never reached.
    container.Members[1]->Fail = true;
    container.Settings.SetOptionsFileName(file);
    EXPECT_THROW(container.Settings.LoadSettings(), std::runtime_error);
    EXPECT_EQ(container.Members[0]->After, 1);
    // The failing member keeps what it read before the error; the next member was not reached.
    EXPECT_EQ(container.Members[1]->Value, 2);
    EXPECT_EQ(container.Members[1]->After, 0);
    EXPECT_EQ(container.Members[2]->Value, 0);
    // Even after the error the storage is taken back from every member.
    for (const TRecordingSetting* member : container.Members)
        EXPECT_EQ(member->IniFile, nullptr);
}

TEST(UltraSettingsObject, WithoutAFileNameMembersReadDefaults)
{
    std::vector<std::string> log;
    TContainer container(log);
    container.Settings.LoadSettings();
    // No file name means no storage, so each member reads its default, Value -1.
    EXPECT_EQ(log, (std::vector<std::string>{"A none", "B none", "C none"}));
    EXPECT_EQ(container.Members[0]->Value, -1);
}
