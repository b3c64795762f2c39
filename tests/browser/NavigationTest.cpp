// The wrapper's control navigates for real. Under Wine the control fetches the page but draws
// nothing: no HTML engine is installed, and the prefix is made without one, so Wine's offer to
// download an engine must never show a window (checked after every navigation here).

#include <gtest/gtest.h>

#include "BrowserTestSupport.h"
#include "FixtureServer.h"
#include "MessagePump.h"

namespace {
std::wstring Wide(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

bool RequestArrived(const std::string& requestLine)
{
    return FixtureRequests().find(requestLine) != std::string::npos;
}

TEST_F(BrowserTest, NavigationReachesTheServerWithThePath)
{
    ResetFixtureRequests();
    TEventRecorder events(Browser->ControlInterface());
    ASSERT_TRUE(Browser->Navigate(Wide(FixtureUrl("/r?text=player&page=%E6%92%AD"))));
    EXPECT_TRUE(PumpUntil([] { return RequestArrived("GET /r?text=player&page=%E6%92%AD HTTP/1."); }));
    ASSERT_EQ(events.Navigations.size(), 1u);
    EXPECT_FALSE(events.Navigations[0].Cancelled);
    // Time for the page to reach the control's document, where the engine would be loaded.
    PumpFor(1000);
    EXPECT_EQ(OtherVisibleWindows(Form->Handle()), std::vector<std::string>{});
}

TEST_F(BrowserTest, TopLevelNavigationsOutsideTheWebAreCancelled)
{
    const struct {
        std::wstring Url;
        bool Cancelled;
    } cases[] = {
        {L"file:///C:/windows/win.ini", true},
        {L"FILE://localhost/C:/windows/system32/calc.exe", true},
        {L"res://ieframe.dll/navcancl.htm", true},
        {L"about:config", true},
        {L"about:blank", false},
        {L"ABOUT:BLANK", false},
        {Wide(FixtureUrl("/r?text=allowed")), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Url.begin(), c.Url.end()));
        TEventRecorder events(Browser->ControlInterface());
        Browser->Navigate(c.Url);
        ASSERT_TRUE(PumpUntil([&] { return !events.Navigations.empty(); }));
        EXPECT_EQ(events.Navigations[0].Cancelled, c.Cancelled);
        PumpFor(100);
        if (c.Cancelled) {
            EXPECT_EQ(events.Completed, std::vector<std::wstring>{});
        }
    }
    EXPECT_EQ(OtherVisibleWindows(Form->Handle()), std::vector<std::string>{});
}
} // namespace
