// Errors that reach a boundary go to the one error report and stop there.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "Boundary.h"
#include "Exceptions.h"

namespace {
class BoundaryTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Collects each reported message. TearDown removes the handler, so later reports cannot
        // write into this fixture's freed vector.
        SetErrorReport([this](const std::string& message) { Reports.push_back(message); });
    }
    void TearDown() override { SetErrorReport(nullptr); }

    std::vector<std::string> Reports;
};

TEST_F(BoundaryTest, ReportsWhatEscapesAndAnswersTheFallback)
{
    // Returns the callable's result, or the fallback 7 when it throws, after reporting the
    // message.
    EXPECT_EQ(AtBoundary(7, [] { return 3; }), 3);
    EXPECT_EQ(AtBoundary(7, []() -> int { throw EConvertError("'x' is not a valid integer value"); }), 7);
    // A thrown non-exception is reported as "Unknown error"; a call that does not throw reports
    // nothing.
    AtBoundary([] { throw 42; });
    AtBoundary([] {});
    EXPECT_EQ(Reports, (std::vector<std::string>{"'x' is not a valid integer value", "Unknown error"}));
}

TEST_F(BoundaryTest, AFailingReportDoesNotLetTheErrorThrough)
{
    SetErrorReport([](const std::string&) { throw std::runtime_error("the report failed"); });
    testing::internal::CaptureStderr();
    // When the report itself throws, the message goes to standard error, as it does when no report
    // is set.
    AtBoundary([] { throw std::runtime_error("first"); });
    SetErrorReport(nullptr);
    AtBoundary([] { throw std::runtime_error("second"); });
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "first\nsecond\n");
}
} // namespace
