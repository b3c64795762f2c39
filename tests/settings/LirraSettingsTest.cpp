// The client's settings read from real Settings.ini files.

#include <gtest/gtest.h>

#include <windows.h>
#include <sddl.h>

#include "Handle.h"
#include "LirraDataModule.h"
#include "LirraSettings.h"
#include "TestFiles.h"

namespace {
// A program folder for one test, and the settings' places in it.
class TSettingsFolder : public TScratchFolder {
public:
    // Places() names a file in this "user" subfolder, which must exist before the settings can be
    // written there.
    TSettingsFolder() { CreateDirectoryA((Path() + "user").c_str(), nullptr); }
    std::string SettingsFile() const { return Path() + "Settings.ini"; }
    TLirraSettingsPlaces Places() const
    {
        // The address is port 1 on the loopback interface, so the settings never point at an
        // outside server.
        return {Path(), "Settings.ini", Path() + "user\\SettingsTests.ini", "http://127.0.0.1:1"};
    }
};
} // namespace

TEST(LirraSettings, ReadsTheFixedSettings)
{
    // Expected values after one load; 400, 560 and 0 are the values a key takes when it is missing
    // or bad.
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
    // Each case gets a fresh folder, so a Settings.ini from an earlier case cannot feed the next
    // one.
    for (const TCase& c : cases) {
        const TSettingsFolder folder;
        if (c.text != nullptr)
            WriteTextFile(folder.SettingsFile(), c.text);
        // A new settings object per case, so nothing carries over from the previous case's load.
        TLirraSettings settings(nullptr, folder.Places());
        settings.LoadSettings();
        const TLirraGeneralSetting& general = *settings.FixedSettings()->General;
        // A case without a file has no text to name it, so failures are labelled "no file".
        const std::string label = c.text != nullptr ? c.text : "no file";
        EXPECT_EQ(general.HomeUrl, c.homeUrl) << label;
        EXPECT_EQ(general.ClientWidth, c.width) << label;
        EXPECT_EQ(general.ClientHeight, c.height) << label;
        EXPECT_EQ(general.TitleBkgndColor, c.color) << label;
        // Loading writes nothing.
        EXPECT_EQ(FileIsThere(folder.SettingsFile()), c.text != nullptr) << label;
    }
}

// The second file has no ClientWidth or TitleBkgndColor, so those must fall back to 400 and 0
// rather than keep 640 and 1 from the first load.
TEST(LirraSettings, LoadingAgainStartsFromTheDefaults)
{
    const TSettingsFolder folder;
    WriteTextFile(folder.SettingsFile(), "[General]\r\nClientWidth=640\r\nTitleBkgndColor=1\r\n");
    TLirraSettings settings(nullptr, folder.Places());
    settings.LoadSettings();
    WriteTextFile(folder.SettingsFile(), "[General]\r\nClientHeight=100\r\n");
    // Only the fixed settings are read again here, from the rewritten file.
    settings.LoadFixedSettings();
    EXPECT_EQ(settings.FixedSettings()->General->ClientWidth, 400);
    EXPECT_EQ(settings.FixedSettings()->General->ClientHeight, 100);
    EXPECT_EQ(settings.FixedSettings()->General->TitleBkgndColor, 0);
}

// The colour is written as "$" and at least two hex digits: 0xAB gives "$AB" and 0 gives "$00".
TEST(LirraSettings, SavesTheColourInDollarHexadecimal)
{
    const TSettingsFolder folder;
    // The fixed settings on their own, without the TLirraSettings that would normally hold them;
    // the file name is set by hand.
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
    // The 5 is set in memory only, so reading back 0 proves the load took the saved "$00" from the
    // file.
    fixed.General->TitleBkgndColor = 5;
    fixed.LoadSettings();
    EXPECT_EQ(fixed.General->TitleBkgndColor, 0);
}

TEST(LirraSettings, TheDataModuleCarriesTheSettings)
{
    const TSettingsFolder folder;
    WriteTextFile(folder.SettingsFile(), "[General]\r\nClientWidth=700\r\n");
    TComponent owner(nullptr);
    // The module stores itself in the global dmLirra while it lives.
    auto* module = new TdmLirra(&owner, folder.Places());
    EXPECT_EQ(dmLirra, module);
    module->LoadSettings();
    EXPECT_EQ(dmLirra->Settings->FixedSettings()->General->ClientWidth, 700);
    delete module;
    EXPECT_EQ(dmLirra, nullptr);
    // Deleting the module also takes it out of its owner's component list.
    EXPECT_EQ(owner.ComponentCount(), 0);
}

namespace {
// A folder where no file can be created: on Windows a protected program folder, whose access
// list denies adding files. Wine keeps no access lists on files and, run by root, lets files in
// anywhere it can write; there the folder of a read-only file system stands in for it.
class TReadOnlyFolder {
public:
    explicit TReadOnlyFolder(const std::string& path)
    {
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        // The entry that refuses the right comes before the one granting all, because an access
        // check stops at the first entry that denies a requested right.
        if (ConvertStringSecurityDescriptorToSecurityDescriptorA("D:(D;OICI;0x2;;;WD)(A;OICI;GA;;;WD)",
                                                                 SDDL_REVISION_1, &descriptor, nullptr)) {
            SECURITY_ATTRIBUTES attributes = {sizeof(attributes), descriptor, FALSE};
            // FPath is set only when the folder was made with this access list.
            if (CreateDirectoryA(path.c_str(), &attributes))
                FPath = path;
            LocalFree(descriptor);
        }
        // A folder that was made but still lets a file in is not treated as protected: FPath is
        // replaced and Protected stays false.
        if (!FPath.empty() && !CanCreateFileIn(FPath)) {
            FProtected = true;
            return;
        }
        FPath = "Z:\\sys\\";
    }
    const std::string& Path() const { return FPath; }
    // False for the stand-in, where the test cannot place files itself.
    bool Protected() const { return FProtected; }

private:
    // True only when a new file opens for writing; CREATE_NEW fails if a file named "probe" is
    // already there, which counts the same as no room.
    static bool CanCreateFileIn(const std::string& folder)
    {
        const std::string probe = folder + "probe";
        const TScopedHandle file(CreateFileA(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
        if (!file.IsValid())
            return false;
        DeleteFileA(probe.c_str());
        return true;
    }

    std::string FPath;
    bool FProtected = false;
};
} // namespace

TEST(LirraSettings, AProgramFolderWithoutRoomSkipsTheDownload)
{
    const TSettingsFolder folder;
    const TReadOnlyFolder programFolder(folder.Path() + "program\\");
    // The temporary download file must be absent beforehand, or the check at the end could not
    // tell anything.
    ASSERT_FALSE(FileIsThere(programFolder.Path() + "Settings.ini.tmp"));
    // Puts the folder in use into every failure message, since it differs between a protected
    // folder and the Z: folder.
    SCOPED_TRACE(programFolder.Path());
    TLirraSettingsPlaces places = folder.Places();
    places.ProgramFolder = programFolder.Path();
    TLirraSettings settings(nullptr, places);
    settings.LoadSettings();
    // The download is expected to give up quietly: no error, no HTTP client, no stream, no
    // temporary file, and the loaded width left at its default.
    EXPECT_NO_THROW(settings.DownloadFixedSettings());
    EXPECT_EQ(settings.HttpClient(), nullptr);
    EXPECT_EQ(settings.DownloadStream(), nullptr);
    EXPECT_FALSE(FileIsThere(programFolder.Path() + "Settings.ini.tmp"));
    EXPECT_EQ(settings.FixedSettings()->General->ClientWidth, 400);
}
