// The new-version prompt and the count-down message, driven from inside their modal loops.

#include <windows.h>

#include <functional>

#include "CenterTestSupport.h"
#include "MessagePump.h"
#include "PromptMsg.h"
#include "Timer.h"
#include "UpgradePrompt.h"

namespace {

// Calls the step every 20 ms from whatever message loop runs, until it answers true.
class TPoll {
public:
    // FStep is declared before FTimer, so it already exists when the timer's handler first runs.
    // Timer messages reach that handler from inside a modal loop just as from any other loop.
    explicit TPoll(std::function<bool()> step) : FStep(std::move(step)), FTimer(nullptr)
    {
        FTimer.SetInterval(20);
        FTimer.OnTimer = [this](TComponent*) {
            if (FStep())
                FTimer.SetEnabled(false);
        };
        FTimer.SetEnabled(true);
    }

private:
    std::function<bool()> FStep;
    TTimer FTimer;
};

void Click(TButton& button)
{
    // Posted rather than sent, so the click is handled by the window's own modal loop after the
    // poll step returns.
    PostMessageA(button.Handle(), BM_CLICK, 0, 0);
}

} // namespace

using TPromptsTest = TCenterTest;

TEST_F(TPromptsTest, CountDownCountsOnTheButtonAndClosesAfterFifteenSeconds)
{
    PromptAppName = "Vokaro (test)";
    TfmPromptMsg& window = PromptMessageWindow();
    uint32_t tick = 0xFFFFF000u; // the count-down runs across the tick count's wrap
    window.TickCount = [&tick] { return tick; };
    // Every later tick is set relative to this start, so shown + 15000 wraps past zero.
    const uint32_t shown = tick;
    std::vector<std::string> captions;
    bool openAtFifteen = false;
    int step = 0;
    int waited = 0;
    TPoll poll([&] {
        // The steps are: record the first caption, move 600 ms on and wait until the caption
        // changes, jump to exactly 15 s and let about 60 polls go by, then move to 15001 ms. After
        // that the window closes and ShowCountDownMessage returns.
        switch (step) {
        case 0:
            captions.push_back(window.btnOk->Text());
            tick = shown + 600;
            ++step;
            return false;
        case 1:
            if (window.btnOk->Text() == captions[0])
                return false;
            captions.push_back(window.btnOk->Text());
            tick = shown + 15000;
            ++step;
            return false;
        case 2:
            // Two count-down ticks at exactly 15 s: still open.
            if (++waited < 60)
                return false;
            openAtFifteen = window.Visible();
            tick = shown + 15001;
            ++step;
            return false;
        default:
            return true;
        }
    });
    // Blocks in the window's modal loop until the window closes; the poll above drives it from
    // inside that loop.
    ShowCountDownMessage("text", true, 0);

    ASSERT_EQ(captions.size(), 2u);
    EXPECT_EQ(captions[0], Ansi(u"确定"));
    EXPECT_EQ(captions[1], Ansi(u"确定 ( 在 14 秒之后关闭 )"));
    EXPECT_TRUE(openAtFifteen);
    EXPECT_EQ(step, 3);
    EXPECT_FALSE(window.Visible());
    EXPECT_FALSE(window.tmAutoDone->Enabled());
    EXPECT_EQ(window.Caption(), "Vokaro (test)");
    EXPECT_EQ(window.lbPrompt->Text(), "text");
    // With true the window sits 30 pixels from the right and 40 from the bottom of the screen; the
    // calls with false in the next test centre it horizontally.
    EXPECT_EQ(window.Left(), GetSystemMetrics(SM_CXSCREEN) - window.Width() - 30);
    EXPECT_EQ(window.Top(), GetSystemMetrics(SM_CYSCREEN) - window.Height() - 40);
}

TEST_F(TPromptsTest, TheCountDownMessageClosedAnyWayReturns)
{
    TfmPromptMsg& window = PromptMessageWindow();
    // The tick count never moves, so the 600000 ms limit never ends the message and only the close
    // actions can.
    window.TickCount = [] { return 0u; };
    const std::function<void()> closes[] = {
        [&window] { Click(*window.btnOk); },
        [&window] { PostMessageA(window.Handle(), WM_CLOSE, 0, 0); },
        [&window] { PostMessageA(window.Handle(), WM_SYSCOMMAND, SC_CLOSE, 0); },
    };
    for (const auto& close : closes) {
        bool closed = false;
        TPoll poll([&] {
            // Waits until the window is shown, so each close goes to a visible window.
            if (!window.Visible())
                return false;
            close();
            closed = true;
            return true;
        });
        ShowCountDownMessage("text", false, 600000);
        EXPECT_TRUE(closed);
        EXPECT_FALSE(window.Visible());
        EXPECT_EQ(window.Left(), (GetSystemMetrics(SM_CXSCREEN) - window.Width()) / 2);
    }
}

TEST_F(TPromptsTest, PromptShowsTheMessageAndAnswersTrueOnlyForItsButton)
{
    TfmUpgradePrompt& prompt = UpgradePrompt();
    const struct {
        const char* Message;
        std::vector<std::string> Lines;
        bool Press;
    } cases[] = {
        {"Version 2\r\nfaster\nsmaller", {"Version 2", "faster", "smaller"}, true},
        {"", {}, true},
        {"Version 2", {"Version 2"}, false},
    };
    // Lines are split at both CR LF and a bare LF, an empty message gives an empty memo, and
    // closing the window answers false.
    for (const auto& c : cases) {
        std::vector<std::string> lines;
        TPoll poll([&] {
            if (!prompt.Visible())
                return false;
            lines = prompt.mmUpgradeMsg->Lines();
            if (c.Press)
                Click(*prompt.btnDownload);
            else
                PostMessageA(prompt.Handle(), WM_CLOSE, 0, 0);
            return true;
        });
        EXPECT_EQ(prompt.AskDownload(c.Message), c.Press) << c.Message;
        EXPECT_EQ(lines, c.Lines) << c.Message;
        EXPECT_EQ(prompt.Message(), c.Message);
        EXPECT_EQ(prompt.Left(), GetSystemMetrics(SM_CXSCREEN) - prompt.Width() - 20);
        EXPECT_EQ(prompt.Top(), GetSystemMetrics(SM_CYSCREEN) - prompt.Height() - 40);
    }

    // Already shown: no second question.
    prompt.Show();
    EXPECT_FALSE(prompt.AskDownload("again"));
    prompt.Hide();
}
