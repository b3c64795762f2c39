/*
 * Tests CloseApplication against an application object that the fixture installs as the global
 * Application and clears afterwards. With a main form shown, it asks the form's close query once,
 * marks the application terminated and posts WM_QUIT to the thread's queue, and it still ends the
 * loop when the form refuses to close. With no application installed it posts nothing.
 */
#include <gtest/gtest.h>

#include "Application.h"
#include "InternetUtilsWin.h"

namespace {

class TTestForm : public TForm {
    VOKARO_CLASS_NAME(TTestForm)
public:
    using TForm::TForm;
    ~TTestForm() override { DestroyHandle(); }
};

// An application object installed as the process's own for one test.
class CloseApplicationTest : public testing::Test {
protected:
    CloseApplicationTest() { Application = &FApplication; }
    // Cleared so that a later test, such as the one expecting no application at all, never reaches
    // this fixture's destroyed object.
    ~CloseApplicationTest() override { Application = nullptr; }

    TApplication FApplication{nullptr};
};

} // namespace

TEST_F(CloseApplicationTest, ClosesTheMainFormAndEndsTheLoop)
{
    TTestForm* form = FApplication.CreateForm<TTestForm>();
    int closeQueries = 0;
    form->OnCloseQuery = [&](TComponent*, bool&) { ++closeQueries; };
    form->Show();
    CloseApplication();
    EXPECT_EQ(closeQueries, 1);
    EXPECT_TRUE(FApplication.Terminated());
    MSG message;
    // PM_REMOVE takes the quit message off the queue, so it cannot end some later message loop on
    // this thread.
    EXPECT_TRUE(PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

TEST_F(CloseApplicationTest, EndsTheLoopEvenWhenTheFormRefusesToClose)
{
    TTestForm* form = FApplication.CreateForm<TTestForm>();
    form->OnCloseQuery = [](TComponent*, bool& canClose) { canClose = false; };
    CloseApplication();
    EXPECT_TRUE(FApplication.Terminated());
    MSG message;
    EXPECT_TRUE(PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

TEST(CloseApplication, DoesNothingWithoutAnApplication)
{
    ASSERT_EQ(Application, nullptr);
    CloseApplication();
    MSG message;
    EXPECT_FALSE(PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}
