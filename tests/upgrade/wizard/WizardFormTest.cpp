// The progress wizard: its texts and pages, the count-down of its finish button, the question
// before closing, and its picture, driven through real windows and messages.

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <memory>

#include "BoxAnswer.h"
#include "CaptionWidth.h"
#include "ScreenPixels.h"
#include "TestEngine.h"
#include "UiTestSupport.h"
#include "UpgradeWizardForm.h"
#include "UpgraderText.h"

namespace {
// Reads the extended style from the window itself, so the check shows what the window manager was
// given rather than what the engine asked for.
bool IsTopmost(HWND window)
{
    return (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

// PBM_GETPOS asks the native progress control for its position, which is what the user sees after
// the control keeps the value in its range.
int ProgressPosition(const TProgressBar* bar)
{
    return static_cast<int>(SendMessageA(bar->Handle(), PBM_GETPOS, 0, 0));
}

class WizardFormTest : public ApplicationTest {
protected:
    // The application name given here comes back in the finished note and in the caption of the
    // close question.
    WizardFormTest() : ApplicationTest("Wizard tests") {}
    void SetUp() override
    {
        ApplicationTest::SetUp();
        // English is forced for each test so the text checks do not depend on the machine's system
        // language.
        Engine.Wizard.SetLanguage(wlEnglish);
    }
    void TearDown() override
    {
        // Runs even when a test fails midway. The pump then lets the destroyed window's pending
        // messages and timers drain before the application is torn down.
        DestroyWizardWindow();
        PumpFor(50);
        ApplicationTest::TearDown();
    }

    // A wizard on its finished page whose count-down reads the test's clock.
    TupUpgradeWizardForm& FinishedWizard(uint32_t start)
    {
        // With WizardAutoClickUsed set before the window is built, the finished page starts a
        // count-down that ends by clicking the finish button.
        Engine.WizardAutoClickUsed = true;
        ShowUpgradeWizard(Engine);
        // The lambda reads Now each time it is called, so a test moves the wizard's clock just by
        // assigning Now. It is installed before ShowFinishedPage so the count-down starts from the
        // test's value and not from the real tick count.
        WizardWindow->TickCount = [this] { return Now; };
        Now = start;
        WizardWindow->ShowFinishedPage();
        return *WizardWindow;
    }

    TTestEngine Engine;
    uint32_t Now = 0;
};

TEST_F(WizardFormTest, FilledWithTheLanguagesTextsAndShownAsTheEngineAsks)
{
    const struct {
        const char* Name;
        bool Visible;
        bool StayOnTop;
    } cases[] = {
        {"shown above the others", true, true},
        {"shown", true, false},
        {"hidden", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Engine.WizardWndVisible = c.Visible;
        Engine.Wizard.StayOnTop = c.StayOnTop;
        ShowUpgradeWizard(Engine);
        ASSERT_NE(WizardWindow, nullptr);
        TupUpgradeWizardForm& wizard = *WizardWindow;
        EXPECT_EQ(IsWindowVisible(wizard.Handle()) != FALSE, c.Visible);
        // Topmost is expected only for a visible window, so the hidden case with StayOnTop set
        // must not carry WS_EX_TOPMOST.
        EXPECT_EQ(IsTopmost(wizard.Handle()), c.Visible && c.StayOnTop);
        EXPECT_EQ(wizard.ClientWidth(), 463);
        EXPECT_EQ(wizard.ClientHeight(), 281);
        EXPECT_EQ(wizard.Caption(), "Application update wizard");
        EXPECT_EQ(wizard.WizardTitle->Text(), "Downloading files...");
        EXPECT_EQ(wizard.LCurrentFile->Text(), " Current file ");
        EXPECT_EQ(wizard.LAllFiles->Text(), " All files ");
        EXPECT_EQ(wizard.LDownloadingFileFrom->Text(), "Downloading file from");
        EXPECT_EQ(wizard.EstimatedTimeLeftLab->Text(), "Preparing. . .");
        EXPECT_EQ(wizard.FinishBtn->Text(), "&Next >");
        // On the download page the finish button starts disabled. It becomes enabled only on the
        // finished page.
        EXPECT_FALSE(IsWindowEnabled(wizard.FinishBtn->Handle()));
        EXPECT_EQ(wizard.CancelBtn->Text(), "&Cancel");
        EXPECT_EQ(wizard.AboutShadow->Text(), " Upgrader ");
        EXPECT_EQ(wizard.AboutLabel->Text(), " Upgrader ");
        // Each case destroys its window so the next ShowUpgradeWizard builds a fresh one with the
        // new settings. WizardWindow must return to null.
        DestroyWizardWindow();
        EXPECT_EQ(WizardWindow, nullptr);
    }

    Engine.Wizard.SetLanguage(wlChineseSimplified);
    ShowUpgradeWizard(Engine);
    // The caption is compared first with the language's own text, then read back through the ANSI
    // API to check the bytes that reach the native window.
    EXPECT_EQ(WizardWindow->Caption(), UpgraderText(usWizardCaption));
    char caption[64] = {};
    GetWindowTextA(WizardWindow->Handle(), caption, sizeof(caption));
    EXPECT_STREQ(caption, "\xC8\xED\xBC\xFE\xC9\xFD\xBC\xB6\xBE\xAB\xC1\xE9") << "软件升级精灵 in code page 936";
}

// Measured with the fonts Wine gives for the design's: the labels sit on one line each, the
// buttons keep a margin around their captions.
TEST_F(WizardFormTest, EveryLanguagesTextsFitTheirPlaces)
{
    // Pixels to keep free beside a caption: buttons must leave the margin once overall, and the
    // current-file group label must leave it on each side.
    constexpr int ButtonMargin = 8;
    Engine.WizardWndVisible = false;
    // Starts at wlEnglish so wlAuto, which has no block of its own, is skipped.
    for (int index = wlEnglish; index < UpgradeLanguageCount; ++index) {
        Engine.Wizard.SetLanguage(static_cast<TupUpgradeLanguage>(index));
        // The block base identifies which language failed.
        SCOPED_TRACE(LanguageBase());
        ShowUpgradeWizard(Engine);
        TupUpgradeWizardForm& wizard = *WizardWindow;
        // Values near the widest each label is expected to show. For example, 359999 seconds is 99
        // h 59 min 59 s and formats as 99:59:59, the longest time below 100 hours.
        wizard.ShowFileStart("http://127.0.0.1/Vokaro.exe", 10, 10);
        wizard.ShowFileSize(99999.9);
        wizard.ShowProgress(99, 99, 9999.9f, 359999);
        EXPECT_LE(RightEdge(wizard.WizardTitle), wizard.ClientWidth()) << wizard.WizardTitle->Text();
        // The detail labels must end inside the current-file group's width, and AllDownloading
        // inside the all-files group.
        for (const TLabel* label : {wizard.LDownloadingFileFrom, wizard.FileSizeLab, wizard.TransferRateLab,
                                    wizard.EstimatedTimeLeftLab})
            EXPECT_LE(RightEdge(label), wizard.LCurrentFile->Width()) << label->Text();
        EXPECT_LE(RightEdge(wizard.AllDownloading), wizard.LAllFiles->Width()) << wizard.AllDownloading->Text();
        EXPECT_LE(CaptionWidth(wizard.LCurrentFile), wizard.LCurrentFile->Width() - 2 * ButtonMargin);
        for (const TButton* button : {wizard.FinishBtn, wizard.CancelBtn})
            EXPECT_LE(CaptionWidth(button), button->Width() - ButtonMargin) << button->Text();

        // The finished page puts in its own title, note and button caption, so the fit is checked
        // again afterwards.
        wizard.ShowFinishedPage();
        EXPECT_LE(RightEdge(wizard.WizardTitle), wizard.ClientWidth()) << wizard.WizardTitle->Text();
        // The note grows with its lines and must still end above the bevel.
        EXPECT_LE(wizard.AfterNote->Top() + wizard.AfterNote->Height(), wizard.Bevel1->Top());
        EXPECT_LE(CaptionWidth(wizard.FinishBtn), wizard.FinishBtn->Width() - ButtonMargin) << wizard.FinishBtn->Text();
        DestroyWizardWindow();
    }
}

TEST_F(WizardFormTest, ShowsTheFileAndItsProgress)
{
    Engine.WizardWndVisible = false; // hidden, as the upgrade center keeps it
    ShowUpgradeWizard(Engine);
    TupUpgradeWizardForm& wizard = *WizardWindow;
    wizard.ShowFileStart("http://127.0.0.1/files/Vokaro.exe", 2, 3);
    EXPECT_EQ(wizard.FileURL->Text(), "http://127.0.0.1/files/Vokaro.exe");
    EXPECT_EQ(wizard.AllDownloading->Text(), "Downloading 2 of 3");
    // ShowFileSize takes kilobytes and shows one decimal: 1536 / 1024.0 = 1.5 reads "1.5 Kb".
    wizard.ShowFileSize(0.0);
    EXPECT_EQ(wizard.FileSizeLab->Text(), "File size: 0.0 Kb") << "a server that announces no length";
    wizard.ShowFileSize(1536 / 1024.0);
    EXPECT_EQ(wizard.FileSizeLab->Text(), "File size: 1.5 Kb");

    // The time is split into hours, minutes and seconds, with hours not capped: 3725 s is 1 h 2
    // min 5 s, "1:02:05", and 360000 s reads "100:00:00". The rate keeps one decimal, so 12.34
    // shows 12.3.
    const struct {
        int Percent;
        int Total;
        float Rate;
        int32_t Seconds;
        int ShownPercent;
        const char* RateText;
        const char* TimeText;
    } cases[] = {
        {50, 75, 12.34f, 3725, 50, "Transfer rate: 12.3 Kb/s", "Estimated time left: 1:02:05"},
        {0, 0, 0.0f, 0, 0, "Transfer rate: 0.0 Kb/s", "Estimated time left: 0:00:00"},
        {100, 100, 2048.0f, 59, 100, "Transfer rate: 2048.0 Kb/s", "Estimated time left: 0:00:59"},
        {150, 130, 1.0f, 360000, 100, "Transfer rate: 1.0 Kb/s", "Estimated time left: 100:00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Seconds);
        wizard.ShowProgress(c.Percent, c.Total, c.Rate, c.Seconds);
        EXPECT_EQ(ProgressPosition(wizard.ProgressCurrentFile), c.ShownPercent);
        // Values above 100 show as 100 on both bars: 150 percent and a total of 130 both read 100.
        EXPECT_EQ(ProgressPosition(wizard.ProgressAllFiles), c.Total > 100 ? 100 : c.Total);
        EXPECT_EQ(wizard.TransferRateLab->Text(), c.RateText);
        EXPECT_EQ(wizard.EstimatedTimeLeftLab->Text(), c.TimeText);
    }
}

TEST_F(WizardFormTest, TheFileAddressCanBeSelectedButNotChanged)
{
    Engine.WizardWndVisible = false; // hidden, as the upgrade center keeps it
    ShowUpgradeWizard(Engine);
    TEdit& address = *WizardWindow->FileURL;
    WizardWindow->ShowFileStart("http://127.0.0.1/a.exe", 1, 1);
    // Everything is selected, then typed over, erased with Backspace and Delete, and pasted into.
    // An unchanged text afterwards shows that none of these edits reached the field.
    SendMessageA(address.Handle(), EM_SETSEL, 0, -1);
    for (const char key : {'x', '\b'})
        SendMessageA(address.Handle(), WM_CHAR, static_cast<WPARAM>(key), 1);
    SendMessageA(address.Handle(), WM_KEYDOWN, VK_DELETE, 1);
    SendMessageA(address.Handle(), WM_PASTE, 0, 0);
    EXPECT_EQ(address.Text(), "http://127.0.0.1/a.exe");
    DWORD start = 0;
    DWORD end = 0;
    // Reading back the range 7 to 16 exactly as set shows that selection still works.
    SendMessageA(address.Handle(), EM_SETSEL, 7, 16);
    SendMessageA(address.Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 7u);
    EXPECT_EQ(end, 16u);
    // Without WS_TABSTOP the Tab key passes over the address field.
    EXPECT_FALSE(GetWindowLongA(address.Handle(), GWL_STYLE) & WS_TABSTOP);
}

TEST_F(WizardFormTest, TheFinishedPageCountsDownAndClosesWithoutCancelling)
{
    // The second start lies 4096 ms before the 32-bit tick count wraps (0xFFFFF000 + 0x1000 =
    // 2^32). The 15 s count-down therefore crosses zero, and the case passes only if the elapsed
    // time comes out right across the wrap.
    const struct {
        const char* Name;
        uint32_t Start;
    } cases[] = {
        {"ordinary ticks", 1000},
        {"tick count wrapping around", 0xFFFFF000u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The fixture's engine is shared by both cases, so its cancel count starts again at zero
        // for each.
        Engine.Cancels = 0;
        TupUpgradeWizardForm& wizard = FinishedWizard(c.Start);
        const HWND window = wizard.Handle();
        EXPECT_EQ(wizard.WizardTitle->Text(), "Upgrade completed!");
        EXPECT_EQ(wizard.AfterNote->Text(),
                  "The update of Wizard tests has been successfully completed.\r\rPress the OK button to restart "
                  "program.");
        EXPECT_GT(wizard.AfterNote->Height(), 13) << "the note grows to show its lines";
        EXPECT_FALSE(IsWindowVisible(wizard.LCurrentFile->Handle()));
        EXPECT_FALSE(IsWindowVisible(wizard.LAllFiles->Handle()));
        EXPECT_FALSE(IsWindowEnabled(wizard.CancelBtn->Handle()));
        EXPECT_TRUE(IsWindowEnabled(wizard.FinishBtn->Handle()));
        EXPECT_EQ(wizard.FinishBtn->Text(), "&OK");
        EXPECT_EQ(GetFocus(), wizard.FinishBtn->Handle());

        // With 2300 ms elapsed of the 15000 ms count-down, 12700 ms remain and the button shows
        // 12, so the shown seconds round down. PumpUntil runs the message loop so the form's timer
        // fires and reads Now again.
        Now = c.Start + 2300;
        EXPECT_TRUE(PumpUntil([&] { return wizard.FinishBtn->Text() == "&OK(12)"; }, 3000))
            << wizard.FinishBtn->Text();
        Now = c.Start + 15000;
        EXPECT_TRUE(PumpUntil([&] { return wizard.FinishBtn->Text() == "&OK(0)"; }, 3000))
            << wizard.FinishBtn->Text();
        Now = c.Start + 15001;
        // One millisecond past the count the button is clicked by itself and the window goes.
        // Cancels stays 0, so this way of closing does not abort the upgrade.
        EXPECT_TRUE(PumpUntil([&] { return !IsWindow(window); }, 3000));
        EXPECT_EQ(WizardWindow, nullptr);
        EXPECT_EQ(Engine.Cancels, 0);
    }
}

TEST_F(WizardFormTest, WithoutTheAutomaticClickTheFinishedPageWaits)
{
    Engine.WizardWndVisible = false; // hidden, as the upgrade center keeps it
    ShowUpgradeWizard(Engine);
    WizardWindow->TickCount = [this] { return Now; };
    WizardWindow->ShowFinishedPage();
    // Without the automatic click, a clock 60 s on and 1.2 s of real pumping still leave the
    // button without a count and the window open.
    Now = 60000;
    PumpFor(1200);
    ASSERT_NE(WizardWindow, nullptr);
    EXPECT_EQ(WizardWindow->FinishBtn->Text(), "&OK");
    // A real click closes the wizard before SendMessageA returns, again without cancelling.
    SendMessageA(WizardWindow->FinishBtn->Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(WizardWindow, nullptr);
    EXPECT_EQ(Engine.Cancels, 0);
}

TEST_F(WizardFormTest, AHiddenWizardWithACountOfZeroClosesAtItsFirstTick)
{
    Engine.WizardWndVisible = false;
    Engine.WizardAutoClickUsed = true;
    // A count of zero with a hidden window: ShowFinishedPage does not close it at once, and the
    // real timer's first tick does.
    Engine.WizardAutoClickTickCount = 0;
    ShowUpgradeWizard(Engine);
    WizardWindow->ShowFinishedPage();
    ASSERT_NE(WizardWindow, nullptr) << "it waits for the tick";
    EXPECT_FALSE(WizardWindow->Visible());
    EXPECT_TRUE(PumpUntil([] { return WizardWindow == nullptr; }, 2000));
    EXPECT_EQ(Engine.Cancels, 0);
}

TEST_F(WizardFormTest, ClosingAsksAndCancelsTheUpgradeOnlyOnYes)
{
    const struct {
        const char* Name;
        bool Finished;
        int Answer;
    } cases[] = {
        {"cancel button while downloading, No", false, IDNO},
        {"cancel button while downloading, Yes", false, IDYES},
        {"title bar on the finished page, No", true, IDNO},
        {"title bar on the finished page, Yes", true, IDYES},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Engine.Cancels = 0;
        ShowUpgradeWizard(Engine);
        TupUpgradeWizardForm* wizard = WizardWindow;
        if (c.Finished) {
            wizard->ShowFinishedPage();
            // The title-bar close is posted as WM_SYSCOMMAND so it runs from the message loop that
            // PumpUntil drives.
            PostMessageA(wizard->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
        } else {
            SendMessageA(wizard->CancelBtn->Handle(), BM_CLICK, 0, 0);
        }
        TBoxAnswer answer(c.Answer);
        // The question must appear exactly once. The extra pump afterwards gives the form time to
        // act on the answer before the checks.
        ASSERT_TRUE(PumpUntil([&] { return answer.Answered() == 1; }));
        PumpFor(100);
        EXPECT_EQ(answer.Text, UpgraderText(usAbortQuestion));
        EXPECT_EQ(answer.Caption, "Wizard tests");
        // Yes destroys the wizard and cancels the upgrade once. No keeps the same visible window,
        // which the case destroys itself before the next one.
        if (c.Answer == IDYES) {
            EXPECT_EQ(WizardWindow, nullptr);
            EXPECT_EQ(Engine.Cancels, 1);
        } else {
            EXPECT_EQ(WizardWindow, wizard);
            EXPECT_TRUE(wizard->Visible());
            EXPECT_EQ(Engine.Cancels, 0);
            DestroyWizardWindow();
        }
    }
}

TEST_F(WizardFormTest, AWizardDestroyedWhileItAsksCallsNothingBack)
{
    ShowUpgradeWizard(Engine);
    PostMessageA(WizardWindow->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    // The answer's callback destroys the wizard while its question box is still open. The engine
    // must then see no cancel from a form that is already gone.
    TBoxAnswer answer(IDYES, [] { DestroyWizardWindow(); });
    EXPECT_TRUE(PumpUntil([&] { return answer.Answered() == 1 && WizardWindow == nullptr; }));
    PumpFor(100);
    EXPECT_EQ(Engine.Cancels, 0);
}

TEST_F(WizardFormTest, AnEngineThatGoesTakesItsWizardWithIt)
{
    // The engine is on the heap so the test can destroy it while its wizard is on the finished
    // page with the count-down running.
    auto engine = std::make_unique<TTestEngine>();
    engine->WizardWndVisible = false;
    engine->WizardAutoClickUsed = true;
    ShowUpgradeWizard(*engine);
    const HWND window = WizardWindow->Handle();
    WizardWindow->ShowFinishedPage();
    // Destroying the engine takes the wizard and its native window with it at once. The pump
    // afterwards lets any timer that was due fire with no window left to reach.
    engine.reset();
    EXPECT_EQ(WizardWindow, nullptr);
    EXPECT_FALSE(IsWindow(window));
    PumpFor(700);
}

TEST_F(WizardFormTest, TheSidePictureStandsInItsPanel)
{
    // Inside the lowered panel at 10, 10: its edge is one pixel wide.
    constexpr int PictureLeft = 11;
    constexpr int PictureTop = 11;
    // The reference copy is loaded by name from the test program's resources and turned into
    // pixels before its handle is freed.
    auto* ownPicture =
        static_cast<HBITMAP>(LoadImageA(GetModuleHandleA(nullptr), "UPWIZARDSIDEPICTURE", IMAGE_BITMAP, 0, 0, 0));
    ASSERT_NE(ownPicture, nullptr);
    const TPixels expected = BitmapPixels(ownPicture);
    DeleteObject(ownPicture);
    ASSERT_EQ(expected.Width, 118);
    ASSERT_EQ(expected.Height, 218);
    // The stored picture is run-length encoded with a palette: the platform's loader reads it
    // back as drawn (the arrow, the disc's centre, the top of the gradient).
    EXPECT_EQ(expected.At(59, 60), 0xFAC43Cu);
    EXPECT_EQ(expected.At(59, 150), 0x0E2652u);
    EXPECT_EQ(expected.At(100, 0), 0x2670AAu);

    ShowUpgradeWizard(Engine);
    TPixels shown = CaptureClient(WizardWindow->Handle());
    // PixelDifference returns an empty string when the captured rectangle matches pixel for pixel.
    EXPECT_EQ(PixelDifference(shown.Part(PictureLeft, PictureTop, 118, 218), expected), "");

    // A picture of the engine's own replaces it: stripes of two colours.
    HDC screen = GetDC(nullptr);
    HBITMAP stripes = CreateCompatibleBitmap(screen, 118, 218);
    HDC dc = CreateCompatibleDC(screen);
    const HGDIOBJ previous = SelectObject(dc, stripes);
    // Each 20-row band is 10 black rows followed by 10 white rows. The last band runs past row 218
    // and is clipped by the bitmap.
    for (int band = 0; band < 218; band += 20) {
        RECT rect = {0, band, 118, band + 10};
        FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        rect = {0, band + 10, 118, band + 20};
        FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    // The previous bitmap goes back into the DC before DeleteDC, so the stripes are no longer
    // selected anywhere when they are given to the engine.
    SelectObject(dc, previous);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    Engine.Wizard.SetSidePicture(stripes);
    const TPixels striped = BitmapPixels(stripes);
    // The handle is deleted before the wizard is shown again, so the comparison passes only if the
    // picture set on the engine outlives the caller's handle.
    DeleteObject(stripes);
    ShowUpgradeWizard(Engine);
    shown = CaptureClient(WizardWindow->Handle());
    EXPECT_EQ(PixelDifference(shown.Part(PictureLeft, PictureTop, 118, 218), striped), "");
}
} // namespace
