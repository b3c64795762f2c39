/*
 * Checks the version reader against the client executable whose path and version text the build
 * supplies, and against a path that cannot exist. It also checks the version component that turns
 * the numbers it reads into titles. The expected numbers come from parsing the build's version
 * text here, so the tests hold for whatever version the build sets.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "UltraOsSystem.h"

namespace {

const char* const MissingFile = "Z:/nonexistent/Vokaro-missing.exe";

// The client's version as the build set it, read independently of the code under test.
TUltraVersionNumbers BuiltVersion()
{
    TUltraVersionNumbers numbers;
    // EXPECT rather than ASSERT: on a malformed text the failure is recorded and the struct is
    // returned as sscanf left it.
    EXPECT_EQ(std::sscanf(VOKARO_VERSION_TEXT, "%d.%d.%d.%d", &numbers.MainVersion, &numbers.SubVersion,
                          &numbers.SubVersionIndex, &numbers.BuildNumber),
              4);
    return numbers;
}

} // namespace

TEST(FileVersion, ReadsTheClientsOwnVersionResource)
{
    const TUltraFileVersion reader(VOKARO_EXE_PATH);

    EXPECT_EQ(reader.GetValue(TUltraVersionKey::FileVersion), VOKARO_VERSION_TEXT);
    EXPECT_EQ(reader.GetValue(TUltraVersionKey::ProductVersion), VOKARO_VERSION_TEXT);
    EXPECT_EQ(reader.GetValue(TUltraVersionKey::OriginalFilename), "Vokaro.exe");
    EXPECT_EQ(reader.GetValue(TUltraVersionKey::Comments), "");
    EXPECT_EQ(reader.Tables(), (std::vector<TUltraVersionTable>{{0x0804, 0x04B0}}));
    // The translation packs the table's second value into the high word and its first into the low
    // word: 0x04B0 << 16 | 0x0804 gives 0x04B00804.
    EXPECT_EQ(reader.Translations(), (std::vector<uint32_t>{0x04B00804}));

    const TUltraVersionNumbers built = BuiltVersion();
    ASSERT_NE(reader.FixedFileInfo(), nullptr);
    EXPECT_EQ(reader.FixedFileInfo()->FileVersionMS, static_cast<uint32_t>(built.MainVersion << 16 | built.SubVersion));
    EXPECT_EQ(reader.FixedFileInfo()->FileVersionLS,
              static_cast<uint32_t>(built.SubVersionIndex << 16 | built.BuildNumber));
    EXPECT_TRUE(reader.FileFlags().empty());
}

TEST(FileVersion, FileWithoutVersionDataHasNoValues)
{
    const TUltraFileVersion missing(MissingFile);
    EXPECT_EQ(missing.FixedFileInfo(), nullptr);
    EXPECT_TRUE(missing.Entries().empty());
    EXPECT_TRUE(missing.Tables().empty());
    EXPECT_EQ(missing.GetValue(TUltraVersionKey::FileVersion), "");
}

TEST(Version, NumbersComeFromTheFileVersionOfFileName)
{
    TComponent owner(nullptr);
    auto* version = new TUltraVersion(&owner);
    EXPECT_EQ(version->Owner(), &owner);
    // A new component shows only the build number by default, and MainVersion and BuildNumber read
    // 0 until a file name is set.
    EXPECT_EQ(version->Options, TUltraVersionOptions{voBuildNumber});
    EXPECT_EQ(version->MainVersion(), 0);
    EXPECT_EQ(version->BuildNumber(), 0);

    const TUltraVersionNumbers built = BuiltVersion();
    version->SetFileName(VOKARO_EXE_PATH);
    EXPECT_EQ(version->FileName(), VOKARO_EXE_PATH);
    EXPECT_EQ(version->MainVersion(), built.MainVersion);
    EXPECT_EQ(version->SubVersion(), built.SubVersion);
    EXPECT_EQ(version->SubVersionIndex(), built.SubVersionIndex);
    EXPECT_EQ(version->BuildNumber(), built.BuildNumber);
    const std::string mainSub = std::to_string(built.MainVersion) + "." + std::to_string(built.SubVersion);
    const std::string index = "." + std::to_string(built.SubVersionIndex);
    const std::string build = " Build " + std::to_string(built.BuildNumber);
    version->ProgramName = "Vokaro";
    // With only voBuildNumber the sub version index is left out. Adding voSubVersionIndex puts it
    // after the second number, and Title puts the program name and a v in front.
    EXPECT_EQ(version->VersionTitle(), mainSub + build);
    version->Options = {voBuildNumber, voSubVersionIndex};
    EXPECT_EQ(version->Title(), "Vokaro v" + mainSub + index + build);

    // A file that cannot be opened changes the name only: the numbers still come from the client.
    version->SetFileName(MissingFile);
    EXPECT_EQ(version->FileName(), MissingFile);
    EXPECT_EQ(version->VersionTitle(), mainSub + index + build);
    EXPECT_EQ(version->BuildNumber(), built.BuildNumber);
}

TEST(Version, DefaultReaderIsTheRunningProgramsOwnFile)
{
    // The test program carries no version resource, so every number reads -1 once refreshed.
    TUltraVersion version(nullptr);
    version.ProgramName = "Tests";
    // Order matters here: before anything refreshes the numbers MainVersion still reads 0. Title
    // refreshes them from the running program, after which SubVersionIndex reads -1 while the file
    // name stays empty.
    EXPECT_EQ(version.MainVersion(), 0);
    EXPECT_EQ(version.Title(), "Tests v-1.-1 Build -1");
    EXPECT_EQ(version.SubVersionIndex(), -1);
    EXPECT_EQ(version.FileName(), "");
}
