#pragma once
// The language of the upgrade windows' texts. Each language has a block of 31 numbered texts in
// the program's string resources; one process-wide block base selects the block that every
// upgrade window reads.

#include <cstdint>

// The position of a member is its index; wlAuto follows the system's language.
enum TupUpgradeLanguage {
    wlAuto,
    wlEnglish,
    wlRussian,
    wlGerman,
    wlFrench,
    wlSpanish,
    wlPortuguese,
    wlPortugueseBrazilian,
    wlItalian,
    wlDutch,
    wlDanish,
    wlSwedish,
    wlFinnish,
    wlEstonian,
    wlUkrainian,
    wlCzech,
    wlHungarian,
    wlRomanian,
    wlCatalan,
    wlBasque,
    wlAfrikaans,
    wlChineseTraditional,
    wlChineseSimplified,
    wlIndonesian,
    wlMalay,
    wlIcelandic,
};

constexpr int UpgradeLanguageCount = wlIcelandic + 1;
// The texts of one language: slots 0 to 30 from its block base on.
constexpr int UpgraderSlotCount = 31;

// The language whose texts suit a system language identifier (primary language in the low 10
// bits, sublanguage above them); English when no block has that language.
TupUpgradeLanguage LanguageForSystem(uint16_t systemLanguageId);
// The first string id of a language's block; wlAuto has none and gives 0.
uint16_t LanguageBlockBase(TupUpgradeLanguage language);

// The block every upgrade window reads its texts from; 0 until a language is first selected.
uint16_t LanguageBase();
// Selects the block of the language, or of the system's language for wlAuto.
void SelectLanguageBlock(TupUpgradeLanguage language, uint16_t systemLanguageId);
