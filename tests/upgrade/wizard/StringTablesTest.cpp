// The texts of the upgrade windows as the program reads them: string resources handed out in
// the system code page (936 under the test harness), one block of 31 slots per language.

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "Encoding.h"
#include "UpgradeWizardSettings.h"
#include "UpgraderText.h"

namespace {
std::vector<std::string> FormatSpecifiers(const std::string& text)
{
    // Matches printf-style specifiers in order, with flags, width, precision and conversion
    // letter, for example "%.2d", "%-5s" and "%%", so both their kinds and their order must agree
    // with the English text.
    static const std::regex specifier("%[-+ #0]*[0-9]*(\\.[0-9]+)?[a-zA-Z%]");
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), specifier); it != std::sregex_iterator(); ++it)
        found.push_back(it->str());
    return found;
}

std::string LineBreaks(const std::string& text)
{
    std::string breaks;
    // Keeps only CR and LF, in order, so "a\r\rb\nc" becomes "\r\r\n"; this compares the line
    // structure without the words.
    std::copy_if(text.begin(), text.end(), std::back_inserter(breaks), [](char c) { return c == '\r' || c == '\n'; });
    return breaks;
}

TEST(StringTables, TheHarnessReadsTextsInCodePage936)
{
    ASSERT_EQ(GetACP(), 936u) << "the slot texts are checked as a Chinese system reads them";
}

// In every language block, each slot below UpgraderSlotCount must be non-empty and agree with
// English in its format specifiers and ampersand count, and every id from the slot count up to 49
// past the base must have no text, so no block reaches into the next.
TEST(StringTables, EveryBlockFillsEverySlotWithTheEnglishFormats)
{
    const uint16_t english = LanguageBlockBase(wlEnglish);
    for (int index = wlEnglish; index < UpgradeLanguageCount; ++index) {
        const uint16_t base = LanguageBlockBase(static_cast<TupUpgradeLanguage>(index));
        SCOPED_TRACE(base);
        for (unsigned slot = 0; slot < UpgraderSlotCount; ++slot) {
            SCOPED_TRACE(slot);
            const std::string text = ResourceText(base + slot);
            const std::string source = ResourceText(english + slot);
            EXPECT_FALSE(text.empty());
            EXPECT_EQ(FormatSpecifiers(text), FormatSpecifiers(source));
            EXPECT_EQ(std::count(text.begin(), text.end(), '&'), std::count(source.begin(), source.end(), '&'))
                << "one accelerator on each button, none elsewhere";
            // The Simplified Chinese texts stand as they were given, with their own line breaks.
            if (index != wlChineseSimplified) {
                EXPECT_EQ(LineBreaks(text), LineBreaks(source));
            }
        }
        for (unsigned unused = UpgraderSlotCount; unused < 50; ++unused)
            EXPECT_EQ(ResourceText(base + unused), "") << "id " << base + unused << " lies outside the block";
    }
}

// The expected texts are written in UTF-16 and converted to the ANSI code page, so the check
// compares the exact bytes ResourceText returns under code page 936.
TEST(StringTables, EnglishAndSimplifiedChineseReadAsGiven)
{
    const struct {
        TupUpgradeLanguage Language;
        unsigned Slot;
        std::u16string Text;
    } cases[] = {
        {wlEnglish, usWizardCaption, u"Application update wizard"},
        {wlEnglish, usTimeLeft, u"Estimated time left: %d:%.2d:%.2d"},
        {wlEnglish, usFinishedNote,
         u"The update of %s has been successfully completed.\r\rPress the OK button to restart program."},
        {wlEnglish, usNextButton, u"&Next >"},
        {wlEnglish, usPasswordRequest,
         u"Access to remote file \"%s\" is password protected.\n\nPlease enter your username and password "
         u"(received after registration) to continue software upgrade."},
        {wlChineseSimplified, usWizardCaption, u"软件升级精灵"},
        {wlChineseSimplified, usFileSize, u"文档大小:%.1f Kb"},
        {wlChineseSimplified, usFinishedNote, u"%s 已经升级完成，\r\r请按[确定]键重新启动程序"},
        {wlChineseSimplified, usYesButton, u"[&Y]是"},
        {wlChineseSimplified, usNextButton, u"[&N]下一个>"},
        {wlChineseSimplified, usUpgradeQuestion, u"%s已经有新版本推出，\n%s\n您要升级到新版本吗？"},
        {wlChineseSimplified, usPasswordRequest,
         u"远端的文档\"%s\"被密码保护，\n\n请输入您的帐号及密码[注册用户]来继续进行升级操作。"},
        {wlChineseSimplified, usConnectionLost, u"与远端服务器的连接中断，\r\r请重新连接后再进行升级操作。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Slot);
        // A text's id is its language block's base plus the slot number.
        EXPECT_EQ(ResourceText(LanguageBlockBase(c.Language) + c.Slot), AnsiFromUtf16(c.Text));
    }
    EXPECT_EQ(ResourceText(AppTitleTextId), "<AppTitle>");
    EXPECT_FALSE(ResourceText(UntitledMarkerTextId).empty());
    EXPECT_EQ(ResourceText(UpgraderNameTextId), "Upgrader");
}

TEST(StringTables, TheWizardsLanguageSelectsTheTextsOfEveryWindow)
{
    ASSERT_EQ(GetSystemDefaultLangID(), 0x0804) << "the harness runs Wine as a Chinese system";
    TupUpgradeWizard wizard;
    wizard.SetLanguage(wlAuto);
    EXPECT_EQ(wizard.Language(), wlAuto) << "the setting keeps following the system";
    // Under wlAuto the texts come from the block for the system language, so the Chinese file-size
    // text is expected next.
    EXPECT_EQ(LanguageBase(), 42050);
    EXPECT_EQ(UpgraderText(usFileSize), AnsiFromUtf16(u"文档大小:%.1f Kb"));
    // Formatting 0.0 through "%.1f" gives "0.0".
    EXPECT_EQ(UpgraderTextFmt(usFileSize, 0.0), AnsiFromUtf16(u"文档大小:0.0 Kb"));

    wizard.SetLanguage(wlEnglish);
    EXPECT_EQ(wizard.Language(), wlEnglish);
    EXPECT_EQ(LanguageBase(), 41000);
    // "%.2d" pads minutes and seconds to two digits, so 2 and 5 become "02" and "05".
    EXPECT_EQ(UpgraderTextFmt(usTimeLeft, 1, 2, 5), "Estimated time left: 1:02:05");
    EXPECT_EQ(UpgraderTextFmt(usFileCounter, 2, 3), "Downloading 2 of 3");
    EXPECT_EQ(UpgraderTextFmt(usLostFileQuestion, std::string("app.exe")),
              "File app.exe not found or inaccessible.\r\rTry to skip this file and continue upgrade?");
    // A slot past the block and a negative slot both give an empty string.
    EXPECT_EQ(UpgraderText(UpgraderSlotCount), "") << "a slot past the block has no text";
    EXPECT_EQ(UpgraderTextFmt(-1, 5), "");
}
} // namespace
