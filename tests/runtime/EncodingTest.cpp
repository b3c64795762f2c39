#include <gtest/gtest.h>

#include "Encoding.h"

TEST(Encoding, Utf16BecomesTheSystemCodePage)
{
#ifdef _WIN32
    // The test harness runs Wine with code page 936, like the target systems.
    const std::string expected = "\xC4\xE3\xBA\xC3 ok";
#else
    const std::string expected = "\xE4\xBD\xA0\xE5\xA5\xBD ok";
#endif
    EXPECT_EQ(AnsiFromUtf16(u"\u4F60\u597D ok"), expected);
    EXPECT_EQ(AnsiFromUtf16(u""), "");
}
