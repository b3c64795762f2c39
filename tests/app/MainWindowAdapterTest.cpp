// The main window's skin adapter: made with the window's design and loaded once the window and
// its controls exist, it holds no names, hooks nothing and runs no hover timer while idle.

#include <gtest/gtest.h>

#include "DesignedMainWindow.h"
#include "SkinManager.h"
#include "UiTestSupport.h"

namespace {
class MainWindowAdapterTest : public ApplicationTest {
protected:
    MainWindowAdapterTest() : ApplicationTest("Main window adapter") {}
};

TEST_F(MainWindowAdapterTest, AdapterIsLoadedWithTheWindowAndStaysIdle)
{
    auto* window = new TDesignedMainWindow(Application);
    window->CreateHandle();
    ASSERT_NE(window->Handle(), nullptr);

    TskSkinAdapter* adapter = window->saBrowser;
    ASSERT_NE(adapter, nullptr);
    EXPECT_EQ(adapter->Name(), "saBrowser");
    EXPECT_EQ(adapter->Owner(), window);
    EXPECT_TRUE(adapter->IsLoaded());
    EXPECT_TRUE(adapter->AutoAddNames());
    EXPECT_FALSE(adapter->TabsBGTransparent());
    for (int kind = 0; kind < ControlKindCount; ++kind)
        EXPECT_TRUE(adapter->Names(static_cast<TskControlKind>(kind)).empty()) << "kind " << kind;

    PumpFor(100);
    EXPECT_EQ(adapter->Manager()->HookCount(), 0);
    EXPECT_EQ(adapter->Manager()->LiveCount(), 0);
    EXPECT_FALSE(adapter->Manager()->HoverTracking());
    // The process-wide hook list, with its hidden window, is made only by a first hook.
    EXPECT_EQ(FindWindowExA(HWND_MESSAGE, nullptr, "THookListWindow", nullptr), nullptr);
}
} // namespace
