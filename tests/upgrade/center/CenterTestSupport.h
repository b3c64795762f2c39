#pragma once
// The upgrade center over a scratch program folder: a host with its flags and names in plain
// fields, a clock and dice the test sets, and the fixture server standing in for the site.

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "OnlineUpgradeCenter.h"
#include "ScratchFolder.h"

// The running program is 1.0.0.0; the served one 2.0.0.0.
extern const char* const ProgramV1Path;
extern const char* const ProgramV2Path;

class TTestHost : public IUpgradeCenterHost {
public:
    bool Exiting() const override { return ExitingFlag; }
    void SetExiting(bool exiting) override { ExitingFlag = exiting; }
    std::string AppName() const override { return Name; }
    std::string SiteUrl() const override { return Site; }
    std::string ProgramPath() const override { return Program; }
    std::string StoredOffer() const override { return Offer; }
    void StoreOffer(const std::string& version) override { Offer = version; }

    bool ExitingFlag = false;
    std::string Name = "Vokaro (test)";
    std::string Site;
    std::string Program;
    std::string Offer;
};

// A text written as UTF-16 in the source, in the system code page.
std::string Ansi(const char16_t* text);
// A site whose information file is the text: the center's path lands in an ignored parameter.
std::string SiteOffering(const std::string& infoText);
// An information file offering the version with its method and files.
std::string OfferText(const std::vector<std::string>& files, int method = 0, const std::string& version = "2.0");
// A download named by the URL's last segment, answered like /r with the query.
std::string FileUrl(const std::string& query, const std::string& name);
// A local file (a Linux path) served under the name.
std::string ServedFileUrl(const char* linuxPath, const std::string& name);
// The server's download requests (the /f/ addresses) since the test began.
int DownloadRequests();

class TCenterTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the center with the draws R (first delay) and r (start spread) queued.
    void MakeCenter(uint32_t firstDraw = 0, uint32_t startDraw = 0);
    // Runs the check timer's handler at the clock's current tick.
    void Tick() { Center->tmUpgradeCheckTimer(Center->tmUpgradeCheck); }
    // Pumps messages until the timer is armed again (the check ended) or the time is up.
    bool WaitUntilArmed(unsigned timeoutMs = 20000);
    std::string Folder() const { return FFolder; }
    bool Exists(const std::string& name) const;
    std::vector<std::string> FolderDownloads() const;

    TTestHost Host;
    uint32_t Now = 5000000;
    std::deque<uint32_t> Draws;
    std::vector<uint32_t> Bounds;
    std::vector<std::string> OpenedPages;
    std::unique_ptr<TfmOnlineUpgradeCenter> Center;

private:
    TScratchFolder FScratch;
    std::string FFolder;
};
