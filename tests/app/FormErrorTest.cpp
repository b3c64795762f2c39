// Errors raised inside a window's creation or message handling reach the application's error
// report: a message box with the error text, captioned with the application title.

#include <gtest/gtest.h>

#include <thread>

#include "Application.h"
#include "Exceptions.h"
#include "TestProcess.h"

namespace {
constexpr int MessageBoxTextId = 0xFFFF;

class TFailingForm : public TForm {
    VOKARO_CLASS_NAME(TFailingForm)
public:
    using TForm::TForm;
    ~TFailingForm() override { DestroyHandle(); }
};

// Waits for the error box of this process, records its text and caption, and presses OK.
class TMessageBoxAnswer {
public:
    TMessageBoxAnswer()
        : FThread([this] {
              // The box counts once it is shown with its text filled in.
              HWND box = nullptr;
              char text[256] = {};
              WaitUntil(
                  [&] {
                      box = FindProcessWindow("#32770", GetCurrentProcessId());
                      return box != nullptr && IsWindowVisible(box)
                             && GetDlgItemTextA(box, MessageBoxTextId, text, sizeof(text) - 1) > 0;
                  },
                  20000);
              if (box == nullptr)
                  return;
              Text = text;
              GetWindowTextA(box, text, sizeof(text) - 1);
              Caption = text;
              PostMessageA(box, WM_COMMAND, IDOK, 0);
          })
    {
    }
    ~TMessageBoxAnswer() { Join(); }
    void Join()
    {
        if (FThread.joinable())
            FThread.join();
    }

    std::string Text;
    std::string Caption;

private:
    std::thread FThread;
};

class FormErrorTest : public testing::Test {
protected:
    void SetUp() override
    {
        Application = new TApplication(nullptr);
        Application->SetTitle("Error report title");
    }
    void TearDown() override
    {
        delete Application;
        Application = nullptr;
    }
};

TEST_F(FormErrorTest, ErrorDuringCreationIsReportedAndTheWindowExists)
{
    auto* form = new TFailingForm(Application);
    form->OnCreate = [](TComponent*) { throw Exception("Cannot create file C:\\x.tmp"); };
    TMessageBoxAnswer answer;
    form->CreateHandle();
    answer.Join();
    EXPECT_EQ(answer.Text, "Cannot create file C:\\x.tmp");
    EXPECT_EQ(answer.Caption, "Error report title");
    EXPECT_TRUE(IsWindow(form->Handle()));
}

TEST_F(FormErrorTest, ErrorInAMessageHandlerIsReportedAndHandlingGoesOn)
{
    auto* form = new TFailingForm(Application);
    form->CreateHandle();
    int resizes = 0;
    form->OnResize = [&resizes](TComponent*) {
        ++resizes;
        throw Exception("'x' is not a valid integer value");
    };
    {
        TMessageBoxAnswer answer;
        form->SetClientSize(300, 200);
        answer.Join();
        EXPECT_EQ(answer.Text, "'x' is not a valid integer value");
        EXPECT_EQ(answer.Caption, "Error report title");
    }
    EXPECT_EQ(resizes, 1);
    EXPECT_EQ(form->ClientWidth(), 300);
    EXPECT_TRUE(IsWindow(form->Handle()));
}
} // namespace
