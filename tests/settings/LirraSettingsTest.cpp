// The client's settings read from real Settings.ini files.

#include <gtest/gtest.h>

#include "ApplicationPaths.h"
#include "LirraDataModule.h"
#include "LirraSettings.h"
#include "ServiceSite.h"
#include "TestFiles.h"

namespace {
// Points the program's paths at a scratch folder for one test.
class TSettingsFolder : public TScratchFolder {
public:
    TSettingsFolder()
    {
        AppPath = Path();
        SettingsFileName = "Settings.ini";
        UserDataPath = Path() + "user\\";
        IniFileName = "SettingsTests.ini";
        CreateDirectoryA(UserDataPath.c_str(), nullptr);
    }
    std::string SettingsFile() const { return Path() + "Settings.ini"; }
};
} // namespace

TEST(LirraSettings, ReadsTheFixedSettings)
{
    struct TCase {
        const char* text; // null: no file
        const char* homeUrl;
        int width;
        int height;
        int color;
    } cases[] = {
        {nullptr, DefaultHomeUrl, 400, 560, 0},
        {"[General]\r\nClientWidth=640\r\n", DefaultHomeUrl, 640, 560, 0},
        {"[General]\r\nHomeUrl=http://h/p\r\nClientWidth=800\r\nClientHeight=0x258\r\nTitleBkgndColor=$FF\r\n",
         "http://h/p", 800, 600, 255},
        {"[General]\r\nTitleBkgndColor=255\r\n", DefaultHomeUrl, 400, 560, 255},
        {"[General]\r\nTitleBkgndColor=0xFF\r\n", DefaultHomeUrl, 400, 560, 255},
        {"[General]\r\nTitleBkgndColor=$00E0DFE3\r\n", DefaultHomeUrl, 400, 560, 0xE0DFE3},
        // A bad value reads as its default and the keys before it keep their values.
        {"[General]\r\nClientWidth=12abc\r\nClientHeight=300\r\nTitleBkgndColor=12abc\r\n", DefaultHomeUrl, 400, 300, 0},
        {"[General]\r\nHomeUrl=\r\n", "", 400, 560, 0},
        {"[Other]\r\nClientWidth=640\r\n", DefaultHomeUrl, 400, 560, 0},
    };
    for (const TCase& c : cases) {
        const TSettingsFolder folder;
        if (c.text != nullptr)
            WriteTextFile(folder.SettingsFile(), c.text);
        TLirraSettings settings(nullptr);
        settings.LoadSettings();
        const TLirraGeneralSetting& general = *settings.FixedSettings()->General;
        const std::string label = c.text != nullptr ? c.text : "no file";
        EXPECT_EQ(general.HomeUrl, c.homeUrl) << label;
        EXPECT_EQ(general.ClientWidth, c.width) << label;
        EXPECT_EQ(general.ClientHeight, c.height) << label;
        EXPECT_EQ(general.TitleBkgndColor, c.color) << label;
        // Loading writes nothing.
        EXPECT_EQ(FileIsThere(folder.SettingsFile()), c.text != nullptr) << label;
    }
}

TEST(LirraSettings, LoadingAgainStartsFromTheDefaults)
{
    const TSettingsFolder folder;
    WriteTextFile(folder.SettingsFile(), "[General]\r\nClientWidth=640\r\nTitleBkgndColor=1\r\n");
    TLirraSettings settings(nullptr);
    settings.LoadSettings();
    WriteTextFile(folder.SettingsFile(), "[General]\r\nClientHeight=100\r\n");
    settings.LoadFixedSettings();
    EXPECT_EQ(settings.FixedSettings()->General->ClientWidth, 400);
    EXPECT_EQ(settings.FixedSettings()->General->ClientHeight, 100);
    EXPECT_EQ(settings.FixedSettings()->General->TitleBkgndColor, 0);
}

TEST(LirraSettings, SavesTheColourInDollarHexadecimal)
{
    const TSettingsFolder folder;
    TLirraFixedSettings fixed(nullptr);
    fixed.SetOptionsFileName(folder.SettingsFile());
    fixed.General->TitleBkgndColor = 0xAB;
    fixed.General->ClientWidth = 640;
    fixed.SaveSettings();
    std::string text = ReadTextFile(folder.SettingsFile());
    EXPECT_NE(text.find("TitleBkgndColor=$AB"), std::string::npos) << text;
    EXPECT_NE(text.find("ClientWidth=640"), std::string::npos) << text;
    fixed.General->TitleBkgndColor = 0;
    fixed.SaveSettings();
    text = ReadTextFile(folder.SettingsFile());
    EXPECT_NE(text.find("TitleBkgndColor=$00"), std::string::npos) << text;
    fixed.General->TitleBkgndColor = 5;
    fixed.LoadSettings();
    EXPECT_EQ(fixed.General->TitleBkgndColor, 0);
}

TEST(LirraSettings, TheDataModuleCarriesTheSettings)
{
    const TSettingsFolder folder;
    WriteTextFile(folder.SettingsFile(), "[General]\r\nClientWidth=700\r\n");
    TComponent owner(nullptr);
    auto* module = new TdmLirra(&owner);
    EXPECT_EQ(dmLirra, module);
    module->LoadSettings();
    EXPECT_EQ(dmLirra->Settings->FixedSettings()->General->ClientWidth, 700);
    delete module;
    EXPECT_EQ(dmLirra, nullptr);
    EXPECT_EQ(owner.ComponentCount(), 0);
}

TEST(LirraSettings, AProgramFolderWithoutRoomSkipsTheDownload)
{
    const TSettingsFolder folder;
    AppPath = folder.Path() + "missing\\";
    SiteUrl = "http://127.0.0.1:1";
    TLirraSettings settings(nullptr);
    EXPECT_NO_THROW(settings.DownloadFixedSettings());
    EXPECT_EQ(settings.HttpClient(), nullptr);
    EXPECT_EQ(settings.DownloadStream(), nullptr);
}
