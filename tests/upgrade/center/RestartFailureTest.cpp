// The center in a program whose helper cannot be started: after a complete download and the
// count-down, the program comes back to running as it did before the download.

#include "CenterRules.h"
#include "CenterTestSupport.h"
#include "FixtureServer.h"
#include "MessagePump.h"
#include "PromptMsg.h"

TEST_F(TCenterTest, ARestartWhoseHelperCannotStartLeavesTheProgramRunningAsBefore)
{
    // A restart to 1.5 did not take earlier; 2.0 is newer and taken.
    Host.Offer = "1.5";
    Host.Site = SiteOffering(OfferText({ServedFileUrl(ProgramV2Path, "app.exe")}));
    MakeCenter(0, 119);
    uint32_t shown = 0;
    PromptMessageWindow().TickCount = [&shown] { return shown += 8000; };
    int ready = 0;
    Center->OnUpgradeReady = [&ready](TComponent*) { ++ready; };
    Center->StartChecking();
    Tick();
    ASSERT_TRUE(PumpUntil([&] { return ready > 0 && Center->tmUpgradeCheck->Enabled(); }, 30000));
    PumpFor(300);

    EXPECT_EQ(ready, 1);
    EXPECT_EQ(DownloadRequests(), 1);
    EXPECT_FALSE(Host.ExitingFlag);
    EXPECT_FALSE(Center->CanCloseCenter);
    EXPECT_EQ(Host.Offer, "1.5");
    EXPECT_EQ(Center->CheckInterval, RecheckInterval);
    EXPECT_EQ(Center->LastCheckTick, Now);

    // Later checks of this run leave that offer alone; a newer one is taken.
    const struct {
        const char* Version;
        int Downloads;
    } cases[] = {{"2.0", 0}, {"2.1", 1}};
    for (const auto& c : cases) {
        ResetFixtureRequests();
        Host.Site = SiteOffering(OfferText({FileUrl("status=404", "app.exe")}, 0, c.Version));
        Now += RecheckInterval + 1;
        Tick();
        ASSERT_TRUE(WaitUntilArmed()) << c.Version;
        EXPECT_EQ(DownloadRequests(), c.Downloads) << c.Version;
        EXPECT_FALSE(Host.ExitingFlag) << c.Version;
    }
}
