/*
 * Maps upgrade languages to blocks of string ids and keeps one selected block for the whole
 * process. A system language id is split into primary and sub parts. Portuguese and Chinese are
 * told apart by sublanguage, and the other languages are matched through the table. Blocks start
 * at 41000 and lie 50 ids apart, in the order of the enum.
 */
#include "UpgradeLanguage.h"

namespace {
constexpr uint16_t FirstBlockBase = 41000;
constexpr uint16_t BlockSpacing = 50;

constexpr uint16_t PrimaryPortuguese = 0x16;
constexpr uint16_t PrimaryChinese = 0x04;
constexpr uint16_t SubPortugueseBrazilian = 1;
constexpr uint16_t SubChineseSimplified = 2;

// The platform's primary language id of each language, by index; wlAuto has none.
constexpr uint16_t PrimaryLanguageIds[UpgradeLanguageCount] = {
    0x00, 0x09, 0x19, 0x07, 0x0C, 0x0A, 0x16, 0x16, 0x10, 0x13, 0x06, 0x1D, 0x0B,
    0x25, 0x22, 0x05, 0x0E, 0x18, 0x03, 0x2D, 0x36, 0x04, 0x04, 0x21, 0x3E, 0x0F,
};

// Stays zero until SelectLanguageBlock first runs, and UpgraderText then gives empty texts.
uint16_t SelectedBlockBase = 0;
} // namespace

TupUpgradeLanguage LanguageForSystem(uint16_t systemLanguageId)
{
    // Example: 0x0416 gives primary 0x16 and sub 1, which is Brazilian Portuguese.
    const uint16_t primary = systemLanguageId & 0x3FF;
    const uint16_t sub = systemLanguageId >> 10;
    if (primary == PrimaryPortuguese)
        return sub == SubPortugueseBrazilian ? wlPortugueseBrazilian : wlPortuguese;
    if (primary == PrimaryChinese)
        return sub == SubChineseSimplified ? wlChineseSimplified : wlChineseTraditional;
    // The search starts past wlAuto, whose table entry 0 would otherwise match primary 0. The
    // lowest matching index wins.
    for (int index = wlEnglish; index < UpgradeLanguageCount; ++index)
        if (PrimaryLanguageIds[index] == primary)
            return static_cast<TupUpgradeLanguage>(index);
    return wlEnglish;
}

uint16_t LanguageBlockBase(TupUpgradeLanguage language)
{
    // wlAuto and out-of-range values have no block.
    if (language <= wlAuto || language >= UpgradeLanguageCount)
        return 0;
    // Example: wlRussian is index 2, so its block starts at 41000 + 50 * 1 = 41050.
    return static_cast<uint16_t>(FirstBlockBase + BlockSpacing * (language - wlEnglish));
}

uint16_t LanguageBase()
{
    return SelectedBlockBase;
}

void SelectLanguageBlock(TupUpgradeLanguage language, uint16_t systemLanguageId)
{
    // wlAuto is resolved here, so the stored base always belongs to a concrete language.
    SelectedBlockBase = LanguageBlockBase(language == wlAuto ? LanguageForSystem(systemLanguageId) : language);
}
