#pragma once
// An engine over a scratch program folder, with its events written down in order, its windows
// recorded or real and answered by the test's user, and the fixture server's addresses for
// information files and downloads.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RecordingUi.h"
#include "UpgradeUser.h"
#include "ScratchFolder.h"
#include "UpgradeEngine.h"

// Program files with version resources, for serving and for standing in as the running program.
struct TProgramFiles {
    static const char* const Version1;      // 1.0.0.0, the running program
    static const char* const Version2;      // 2.0.0.0
    static const char* const Version0;      // 0.9.0.0
};

// The engine's windows: recorded, or the real ones answered through window messages.
enum class TUserSide { Recorded, RealWindows };

class TEngineTest : public ::testing::Test {
protected:
    virtual TUserSide Side() const { return TUserSide::Recorded; }
    // The program folder's name under the scratch folder: with blanks, as under Program Files.
    static constexpr const char* ProgramFolderName = "Program Files\\Vokaro Test\\";

    void SetUp() override;
    void TearDown() override;

    // The program folder, with its trailing backslash.
    const std::string& Folder() const { return FFolder; }
    std::string ProgramPath() const { return FFolder + "app.exe"; }

    // An information file served as the whole body of the answer.
    static std::string InfoUrl(const std::string& text);
    // An offer of the given version (the running program is 1.0.0.0) and method of the files.
    static std::string OfferUrl(const std::vector<std::string>& files, int method = 0,
                                const std::string& version = "2.0");
    // A download named by the URL's last segment, answered like /r with the query.
    static std::string FileUrl(const std::string& query, const std::string& name);
    // A local file (a Linux path) served as a download of the given name.
    static std::string ServedFileUrl(const char* linuxPath, const std::string& name);

    // Dispatches messages until the event has been raised, then a little longer, so that
    // anything that would wrongly follow it shows.
    bool WaitFor(const std::string& event, unsigned timeoutMs = 15000);
    bool Exists(const std::string& name) const;
    std::vector<std::string> FolderDownloads() const;
    // The server's requests for downloads (the /f/ addresses) since the test began.
    static int DownloadRequests();

    // The recorded windows; only with TUserSide::Recorded.
    TRecordingUi& Recorded() { return dynamic_cast<TRecordingUi&>(*Ui); }

    std::unique_ptr<TUpgradeUser> Ui;
    std::unique_ptr<TupUpgradeEngine> Engine;
    std::vector<std::string> Events;

private:
    void RecordEvents();

    TScratchFolder FScratch;
    std::string FFolder;
};

// The rows that show the user something run on both sides: the real windows, in the client's
// language, must show what the recorded ones were asked to.
class TFailureRowTest : public TEngineTest, public ::testing::WithParamInterface<TUserSide> {
protected:
    TUserSide Side() const override { return GetParam(); }
};

std::string UserSideName(const ::testing::TestParamInfo<TUserSide>& side);
