// The engine with its real windows: a short download shown in the wizard, which closes itself
// on its finished page and lets the engine end.

#include "CenterTestSupport.h"
#include "FixtureServer.h"
#include "MessagePump.h"
#include "UpgradeWindowsUi.h"
#include "UpgradeWizardForm.h"

using TEngineWindowsTest = TCenterTest;

TEST_F(TEngineWindowsTest, ADownloadIsShownInTheWizardUntilItsEnd)
{
    TUpgradeWindowsUi windows;
    TupUpgradeEngine engine(nullptr, windows);
    engine.ProgramPath = Host.Program;
    engine.ShowMessages = TupUpgradeShowMessages(0);
    engine.VersionControl = byNumber;
    engine.VersionNumber = "1.0.0.0";
    engine.RestartNeeded = false;
    engine.Wizard.SetLanguage(wlEnglish);
    engine.WizardAutoClickUsed = true;
    engine.WizardAutoClickTickCount = 0;
    engine.InfoFileURL = FixtureUrl("/r?text=" + PercentEncoded(OfferText({FileUrl("size=4096", "a.dat")})));

    std::string shownUrl;
    bool shown = false;
    bool ended = false;
    engine.OnFileDone = [&](TComponent*, const std::string&) {
        shown = WizardWindow != nullptr && WizardWindow->Visible() && WizardWindow->Engine() == &engine;
        shownUrl = WizardWindow != nullptr ? WizardWindow->FileURL->Text() : "";
    };
    engine.OnEndUpgrade = [&](TComponent*) { ended = true; };

    ASSERT_TRUE(engine.StartCheck());
    EXPECT_TRUE(PumpUntil([&] { return ended; }, 20000));
    EXPECT_TRUE(shown);
    EXPECT_EQ(shownUrl, FileUrl("size=4096", "a.dat"));
    // The wizard closed itself at the first tick of its count-down, and no restart follows.
    EXPECT_EQ(WizardWindow, nullptr);
    EXPECT_TRUE(FolderDownloads().empty());
}
