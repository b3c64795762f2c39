// The choice of the upgrade windows' language block from the system's language.

#include <gtest/gtest.h>

#include "UpgradeLanguage.h"

namespace {
// Each row pairs a system language id with the block LanguageForSystem should pick. The Japanese
// and zero rows expect English, the fallback for a language that has no block.
TEST(UpgradeLanguage, FollowsTheSystemLanguage)
{
    const struct {
        uint16_t SystemLanguage;
        TupUpgradeLanguage Expected;
    } cases[] = {
        {0x0804, wlChineseSimplified},   // Chinese, People's Republic
        {0x0C04, wlChineseTraditional},  // Chinese, Hong Kong
        {0x0404, wlChineseTraditional},  // Chinese, Taiwan
        {0x1004, wlChineseTraditional},  // only sublanguage 2 reads as simplified
        {0x0416, wlPortugueseBrazilian}, // Portuguese, Brazil
        {0x0816, wlPortuguese},          // Portuguese, Portugal
        {0x0409, wlEnglish},
        {0x0809, wlEnglish},
        {0x0411, wlEnglish},             // Japanese has no block of its own
        {0x0000, wlEnglish},
        {0x0419, wlRussian},
        {0x0C0A, wlSpanish},
        {0x0403, wlCatalan},
        {0x042D, wlBasque},
        {0x043E, wlMalay},
        {0x040F, wlIcelandic},
    };
    for (const auto& c : cases) {
        // SCOPED_TRACE tags a failure with the id being checked. EXPECT_EQ does not stop the loop,
        // so one failing row still lets the rest run.
        SCOPED_TRACE(c.SystemLanguage);
        EXPECT_EQ(LanguageForSystem(c.SystemLanguage), c.Expected);
    }
}

TEST(UpgradeLanguage, EachLanguageHasItsBlock)
{
    EXPECT_EQ(LanguageBlockBase(wlAuto), 0);
    EXPECT_EQ(LanguageBlockBase(wlEnglish), 41000);
    EXPECT_EQ(LanguageBlockBase(wlRussian), 41050);
    EXPECT_EQ(LanguageBlockBase(wlChineseTraditional), 42000);
    EXPECT_EQ(LanguageBlockBase(wlChineseSimplified), 42050);
    EXPECT_EQ(LanguageBlockBase(wlIcelandic), 42200);
    // Every block after English must sit exactly 50 ids above the one before it in enum order, so
    // a language added out of order or with a gap fails here. wlAuto stays outside the loop
    // because it maps to 0.
    for (int index = wlEnglish + 1; index < UpgradeLanguageCount; ++index)
        EXPECT_EQ(LanguageBlockBase(static_cast<TupUpgradeLanguage>(index))
                      - LanguageBlockBase(static_cast<TupUpgradeLanguage>(index - 1)),
                  50)
            << "the blocks of 31 texts keep 50 ids apart";
}

TEST(UpgradeLanguage, SelectingSetsTheProcessWideBlock)
{
    // With wlAuto the system id decides: 0x0416 picks the Brazilian Portuguese block, expected at
    // 41300.
    SelectLanguageBlock(wlAuto, 0x0416);
    EXPECT_EQ(LanguageBase(), 41300);
    // LanguageBase reports the value set by the latest SelectLanguageBlock call, so these three
    // calls and checks only work in this order.
    SelectLanguageBlock(wlCzech, 0x0804);
    EXPECT_EQ(LanguageBase(), 41700) << "a language chosen by name ignores the system's";
    SelectLanguageBlock(wlAuto, 0x0804);
    // The automatic choice for this id lands on the same base that LanguageBlockBase gives for
    // wlChineseSimplified.
    EXPECT_EQ(LanguageBase(), 42050);
}
} // namespace
