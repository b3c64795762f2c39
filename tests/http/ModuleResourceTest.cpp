/*
 * Checks ResourceToStream, which copies a resource of this test program, found by name and type,
 * into a stream. Every failure, including a stream whose Write throws, comes back as false instead
 * of an exception.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "InternetUtilsWin.h"
#include "Stream.h"

namespace {

// The bytes of HttpTests.rc's "TESTBLOB".
const std::string TestBlob = "resource bytes\r\n";

class TRefusingStream : public TMemoryStream {
public:
    int64_t Write(const void*, int64_t) override { throw std::runtime_error("disk full"); }
};

} // namespace

TEST(ModuleResource, CopiesTheResourceBytesIntoTheStream)
{
    TMemoryStream stream;
    const char prefix = '>';
    // The prefix shows that the resource bytes are appended after existing content rather than
    // replacing it.
    stream.Write(&prefix, 1);
    ASSERT_TRUE(ResourceToStream(GetModuleHandleA(nullptr), "TESTBLOB", "TESTDATA", &stream));
    EXPECT_EQ(std::string(stream.Bytes().begin(), stream.Bytes().end()), ">" + TestBlob);
}

TEST(ModuleResource, ReportsFailureWithoutRaising)
{
    TMemoryStream stream;
    HMODULE module = GetModuleHandleA(nullptr);
    EXPECT_FALSE(ResourceToStream(module, "TESTBLOB", "TESTDATA", nullptr));
    EXPECT_FALSE(ResourceToStream(module, "NOSUCHBLOB", "TESTDATA", &stream));
    EXPECT_FALSE(ResourceToStream(module, "TESTBLOB", "OTHERTYPE", &stream));
    EXPECT_FALSE(ResourceToStream(module, "EMPTYBLOB", "TESTDATA", &stream));
    // None of the failed calls wrote anything into the stream.
    EXPECT_TRUE(stream.Bytes().empty());
    TRefusingStream refusing;
    EXPECT_FALSE(ResourceToStream(module, "TESTBLOB", "TESTDATA", &refusing));
}
