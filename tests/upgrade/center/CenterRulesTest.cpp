/*
 * Table tests of the center's pure rules: when a check is due on a wrapping 32-bit tick count,
 * which offer URL counts as a program to download, which addresses may be opened, how bytes read
 * map to a 0 to 100 progress position, and how a stored offer compares with the running version.
 * Each row goes through its rule, and the row's inputs are streamed into the failure message.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "CenterRules.h"

TEST(CenterRules, CheckIsDueOnlyOnceTheIntervalHasPassedAcrossTheTickWrap)
{
    // Every expected value matches Now minus Last in unsigned 32-bit arithmetic, compared strictly
    // above Interval: 239999 − 0 is not due, but 240000 − 0 is.
    const struct {
        uint32_t Now, Last, Interval;
        bool Due;
    } cases[] = {
        {239999, 0, 239999, false},
        {240000, 0, 239999, true},
        // The first check with R = 0 and r = 119: the last check lies 119 s back.
        {1000, 1000u - 119000u, 60000, true},
        // The tick count wrapped between the last check and now.
        {500, 0xFFFFF000u, 7200000, false},
        {7200000, 0xFFFFFFFFu, 7200000, true},
        {5, 10, 7200000, true},
    };
    // Across the wrap, 500 − 0xFFFFF000 is 4596 and not due, and 7200000 − 0xFFFFFFFF is 7200001
    // and due. 5 − 10 wraps to nearly 2^32, so a Last ahead of Now counts as due.
    for (const auto& c : cases)
        EXPECT_EQ(CheckDue(c.Now, c.Last, c.Interval), c.Due) << c.Now << " " << c.Last << " " << c.Interval;
}

TEST(CenterRules, OnlyAProgramAsTheFirstFileIsDownloaded)
{
    // The extension runs from the last dot after the last slash, or from the last dot in the whole
    // text when there is no slash, and it keeps any query. Only an exact .exe, in any case, makes
    // a program offer, so a query after it does not.
    const struct {
        const char* Url;
        const char* Extension;
        bool Program;
    } cases[] = {
        {"http://h/files/Vokaro.exe", ".exe", true},
        {"http://h/files/VOKARO.EXE", ".EXE", true},
        {"http://h/files/setup.ExE", ".ExE", true},
        {"http://h/files/setup.exe?x=1", ".exe?x=1", false},
        {"http://h/download.html", ".html", false},
        {"http://h.example/files/readme", "", false},
        {"http://h/dir.exe/page", "", false},
        {"C:\\setup.exe", ".exe", true},
        {"", "", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OfferExtension(c.Url), c.Extension) << c.Url;
        EXPECT_EQ(IsProgramOffer(c.Url), c.Program) << c.Url;
    }
}

TEST(CenterRules, OnlyPlainWebAddressesAreOpened)
{
    // Only http and https pass, in any case, with something after the scheme and no space, quote,
    // apostrophe, tab or DEL character.
    const struct {
        std::string Url;
        bool Openable;
    } cases[] = {
        {"http://www.vokaro.example/download.html", true},
        {"HTTPS://www.vokaro.example/new?v=2&x=1", true},
        {"file:///C:/Windows/System32/calc.exe", false},
        {"\\\\server\\share\\setup.exe", false},
        {"http://h/a page.html", false},
        {"http://h/\"&calc", false},
        {"http://h/'x'", false},
        {std::string("http://h/a\tb"), false},
        {std::string("http://h/a\x7F"), false},
        {"http://", false},
        {"javascript:alert(1)", false},
        {"ftp://h/setup.exe", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsOpenablePage(c.Url), c.Openable) << c.Url;
}

TEST(CenterRules, ProgressStaysBetween0And100ForAnySize)
{
    const uint64_t thirtyMegabytes = 30ull * 1024 * 1024;
    // Zero size gives 0 and reads past the size give 100. The UINT64_MAX rows check that the
    // percentage comes out without overflow. Reading 1 and 3 of 200 bytes, half a percent and one
    // and a half, expects 1 and 2.
    const struct {
        uint64_t Size, Read;
        int Position;
    } cases[] = {
        {0, 0, 0},
        {0, 5000, 0},
        {thirtyMegabytes, thirtyMegabytes / 2, 50},
        {200, 1, 1},
        {200, 3, 2},
        {(1ull << 31) + 10, 1ull << 30, 50},
        {5ull << 32, 5ull << 32, 100},
        {UINT64_MAX, UINT64_MAX / 4, 25},
        {UINT64_MAX, UINT64_MAX, 100},
        {100, 500, 100},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProgressPosition(c.Size, c.Read), c.Position) << c.Size << " " << c.Read;
}

TEST(CenterRules, AnOfferThatDidNotTakeIsNotTakenAgain)
{
    const struct {
        const char* Offered;
        const char* Stored;
        const char* Running;
        bool Tried;
    } cases[] = {
        // The restart left the old program: the same offer is left alone.
        {"2.0", "2.0", "1.0.0.0", true},
        {"2.0.0.0", "2.0", "1.0.0.0", true},
        // A later version is offered normally.
        {"2.1", "2.0", "1.0.0.0", false},
        // Nothing stored, or the stored version runs (a later build of it is offered again).
        {"2.0", "", "1.0.0.0", false},
        {"2.0", "2.0", "2.0.0.1", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OfferAlreadyTried(c.Offered, c.Stored, c.Running), c.Tried)
            << c.Offered << " " << c.Stored << " " << c.Running;
}

TEST(CenterRules, TheStoredOfferIsInstalledWhenTheProgramRunsItOrLater)
{
    EXPECT_TRUE(StoredOfferInstalled("2.0", "2.0.0.0"));
    EXPECT_TRUE(StoredOfferInstalled("2.0", "2.5.0.0"));
    EXPECT_FALSE(StoredOfferInstalled("2.0", "1.0.0.0"));
    EXPECT_FALSE(StoredOfferInstalled("", "2.0.0.0"));
    EXPECT_FALSE(StoredOfferInstalled("2.0", UnreadableVersion));
}
