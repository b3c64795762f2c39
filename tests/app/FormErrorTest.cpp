// Errors raised inside a window's creation or message handling reach the application's error
// report: a message box with the error text, captioned with the application title.

#include <gtest/gtest.h>

#include "Application.h"
#include "Exceptions.h"
#include "UiTestSupport.h"

namespace {
// A plain form with its own class name; each test sets the handler that throws.
class TFailingForm : public TForm {
    VOKARO_CLASS_NAME(TFailingForm)
public:
    using TForm::TForm;
};

class FormErrorTest : public ApplicationTest {
protected:
    // The title given here is the caption that the error box must show.
    FormErrorTest() : ApplicationTest("Error report title") {}
};

TEST_F(FormErrorTest, ErrorDuringCreationIsReportedAndTheWindowExists)
{
    auto* form = new TFailingForm(Application);
    form->OnCreate = [](TComponent*) { throw Exception("Cannot create file C:\\x.tmp"); };
    // Set up before the failing call and joined after it; it then holds the error box's text and
    // caption.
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
    // The handler ran exactly once, and the resize still took effect although the handler threw.
    EXPECT_EQ(resizes, 1);
    EXPECT_EQ(form->ClientWidth(), 300);
    EXPECT_TRUE(IsWindow(form->Handle()));
}
} // namespace
