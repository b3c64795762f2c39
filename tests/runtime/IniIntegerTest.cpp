// Integer values in the text forms INI files and the registry hold.

#include <gtest/gtest.h>

#include "IniInteger.h"

TEST(IniInteger, ReadsDecimalAndHexadecimal)
{
    struct TCase {
        const char* text;
        int32_t value;
    } cases[] = {
        {"0", 0},           {"31", 31},         {"+7", 7},           {"-12", -12},
        {"0x1F", 31},       {"0X1f", 31},       {"$FF", 255},        {"$ff", 255},
        {"-$10", -16},      {"-0x10", -16},     {"$FFFFFFFF", -1},   {"0x80000000", INT32_MIN},
        {"2147483647", INT32_MAX}, {"-2147483648", INT32_MIN}, {"007", 7}, {"$00", 0},
    };
    for (const TCase& c : cases) {
        // Seeded with 99 so that a parse returning true without storing anything would fail the
        // value check.
        int32_t value = 99;
        EXPECT_TRUE(TryIniStrToInt(c.text, value)) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST(IniInteger, AnythingElseGivesTheDefault)
{
    // Rejected texts include spaces around the digits, a sign after the prefix, a prefix with no
    // digits, and values one past either decimal bound or wider than 32 bits in hexadecimal.
    for (const char* text : {"", "12abc", "0x", "0xG", "$", "$-1", "-", "+", " 1", "1 ", "1.5", "2147483648",
                             "-2147483649", "$100000000", "0x1FFFFFFFF", "x1F", "--1", "0x-1"}) {
        int32_t value = 99;
        EXPECT_FALSE(TryIniStrToInt(text, value)) << text;
        // A failed parse must leave the output untouched.
        EXPECT_EQ(value, 99) << text;
        EXPECT_EQ(IniStrToIntDef(text, -5), -5) << text;
    }
}
