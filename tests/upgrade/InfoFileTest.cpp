// The upgrade information file: values, file lists, version and date comparisons, methods.

#include <gtest/gtest.h>

#include "DateTime.h"
#include "InfoFile.h"
#include "LocalDate.h"

namespace {

// Example is a whole file of the shape the reader expects: a free first line, then "#key=value"
// lines ending in CR LF, with the message value a braced block that runs over a line break.
const std::string Example = "Upgrade information\r\n"
                            "#version=1.0.3.27\r\n"
                            "#date=03/15/2010\r\n"
                            "#method=1\r\n"
                            "#url=http://download.vokaro.example/files/setup_1.0.3.27.exe\r\n"
                            "#message={Version 1.0.3.27\r\n"
                            "Faster start, fewer playback stalls.}\r\n";

// Builds the date value for a calendar day through EncodeDateTime, so expectations compare against
// the same encoding the reader uses. A day that cannot be encoded fails the calling test and
// returns 0.
double Date(int32_t year, int32_t month, int32_t day)
{
    TDateParts parts;
    parts.Year = year;
    parts.Month = month;
    parts.Day = day;
    double date = 0;
    EXPECT_TRUE(EncodeDateTime(parts, date));
    return date;
}

TEST(InfoFile, ReadsTheCompleteExample)
{
    // Only the plain "url" key is present and no numbered key follows it, so the list has exactly
    // that one entry.
    EXPECT_EQ(GetInfoFiles(Example),
              std::vector<std::string>{"http://download.vokaro.example/files/setup_1.0.3.27.exe"});
    // byNumber compares the dotted parts as numbers: 27 beats 9 in the fourth part, although "27"
    // sorts before "9" as text.
    EXPECT_TRUE(IsNewerVersion(Example, byNumber, "1.0.3.9"));
    EXPECT_FALSE(IsNewerVersion(Example, byNumber, "1.0.3.27"));
    // byDate is strict. 03/15/2010 is after 03/03/2010, but the same date on the next line is not
    // newer.
    EXPECT_TRUE(IsNewerVersion(Example, byDate, "03/03/2010"));
    EXPECT_FALSE(IsNewerVersion(Example, byDate, "03/15/2010"));
    // The method value "1" selects the external setup program.
    EXPECT_EQ(GetInfoMethod(Example), umUseExternalSetup);
    // With block set, the value is what lies between the braces, and the CR LF inside them is
    // kept. The CR LF after the closing brace is not part of it.
    EXPECT_EQ(GetInfoValue(Example, "message", true), "Version 1.0.3.27\r\nFaster start, fewer playback stalls.");
}

TEST(InfoFile, FindsTheFirstExactMarkerAndKeepsTheValueAsWritten)
{
    using namespace std::string_literals;
    // The rules the cases pin down: the key matches in any letter case; the marker must be exactly
    // "#key=" with no blanks; the first marker wins, even inside a message block; a plain value
    // ends at CR, LF, tab or NUL, and trailing blanks are kept; a block needs "{" right after "=",
    // ends at the first "}", and runs to the end of the text when no "}" follows. An empty
    // expected value covers both "not found" and "empty".
    struct TCase {
        std::string text;
        const char* key;
        bool block;
        std::string value;
    } cases[] = {
        {"#VERSION=2.0", "version", false, "2.0"},
        {"#Url=HTTP://Host/A.exe", "url", false, "HTTP://Host/A.exe"},
        {"#version = 2.0", "version", false, ""},
        {"# version=2.0", "version", false, ""},
        {"#version 2.0", "version", false, ""},
        {"#version=1.0 \r\n", "version", false, "1.0 "},
        {"#version= 1.0", "version", false, " 1.0"},
        {"#version=1\r\n#version=2", "version", false, "1"},
        {"#version=", "version", false, ""},
        {"#version=1\t2", "version", false, "1"},
        {"#version=1\0002"s, "version", false, "1"},
        {"#url0=a", "url", false, ""},
        {"#url=a", "url0", false, ""},
        {"#message={#version=9}\r\n#version=1", "version", false, "9}"},
        {"#message={a\r\nb}c}", "message", true, "a\r\nb"},
        {"#message={no end\r\n", "message", true, "no end\r\n"},
        {"#message={}", "message", true, ""},
        {"#message= {a}", "message", true, ""},
        {"#message=a}", "message", true, ""},
        {"#MESSAGE={\xC4\xE3\xBA\xC3\0ok}"s, "message", true, "\xC4\xE3\xBA\xC3\0ok"s},
        {"#v\xC9rsion=1\r\n#version=2", "version", false, "2"},
        {"", "version", false, ""},
        {"#", "version", false, ""},
    };
    // PrintToString escapes CR, LF and NUL, so a failing case shows its text readably.
    for (const TCase& c : cases)
        EXPECT_EQ(GetInfoValue(c.text, c.key, c.block), c.value) << testing::PrintToString(c.text);
}

TEST(InfoFile, ListsFilesByTheNumberingRule)
{
    // The cases show the numbering rule: "url" and "url0" are each taken when non-empty. Numbering
    // then goes on from one past the count taken so far, and it stops at the first numbered key
    // that is missing or empty. With "url" and "url0" both taken, the next key read is "url3", so
    // "url1" and "url2" are never read.
    struct TCase {
        const char* text;
        std::vector<std::string> files;
    } cases[] = {
        {"#url=a\r\n#url2=b\r\n#url1=never", {"a", "b"}},
        {"#url1=a\r\n#url2=b\r\n#url4=never", {"a", "b"}},
        {"#url=a\r\n#url0=b\r\n#url1=never\r\n#url2=never\r\n#url3=c", {"a", "b", "c"}},
        {"#url0=a\r\n#url2=b\r\n#url3=c", {"a", "b", "c"}},
        {"#url=\r\n#url0=a\r\n#url2=b", {"a", "b"}},
        {"#url2=a", {}},
        {"#message={see #url=http://first}\r\n#url=http://second", {"http://first}"}},
        {"#URL=A\r\n#Url2=B", {"A", "B"}},
        {"#url=a\r\n#url2=\r\n#url3=never", {"a"}},
        {"#url=a\r\n#url02=never", {"a"}},
        {"", {}},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(GetInfoFiles(c.text), c.files) << c.text;
}

// A comparison is numeric when both sides read as up to four dotted 32-bit numbers. Each part may
// be decimal, "$" or "0x" hex, with a leading blank or "+". Missing parts count as zero and parts
// past the fourth are ignored. Otherwise the two texts compare byte by byte, and the offered
// version is newer only when it is greater.
TEST(InfoFile, ComparesVersionsByNumberOrElseAsText)
{
    struct TCase {
        const char* offered;
        const char* own;
        bool newer;
    } cases[] = {
        {"1.0.3.27", "1.0.3.9", true},
        {"1.0.3.27", "1.0.3.27", false},
        {"1.0.3.9", "1.0.3.27", false},
        {"1.10", "1.9", true},
        {"2", "2.0.0.0", false},
        {"2.0.0.1", "2", true},
        {"2.0.0.0.9", "2.0.0.0", false},
        {"1.0.3.27 ", "1.0.3.9", false}, // a blank at the end: the texts decide, "2" < "9"
        {"1.0.3.27 ", "1.0.3.1", true},
        {" 3", "2", true},
        {"$10", "15", true},
        {"0x10", "17", false},
        {"+3", "2", true},
        {"-1.5", "0.1", false},       // -1 counts as no number: "-" < "0"
        {"$FFFFFFFF", "1", false},    // reads as -1: "$" < "1"
        {"10000000000", "9", false},  // too large for 32 bits: "1" < "9"
        {"4294967296", "1", true},
        {"1..3", "1.0.3", false},     // an empty component: "." < "0"
        {"2.\xB0", "2.1", true},      // bytes compare unsigned
        {"", "1.0", false},
        {"", "", false},
        {"abc", "1.0", true},
    };
    // Each offered version is wrapped in a one-line file, so only the comparison varies between
    // cases.
    for (const TCase& c : cases)
        EXPECT_EQ(IsNewerVersion(std::string("#version=") + c.offered, byNumber, c.own), c.newer)
            << c.offered << " against " << c.own;
    // A file without a version marker is not newer, even against a valid number.
    EXPECT_FALSE(IsNewerVersion("no version here", byNumber, "1.0"));
}

TEST(InfoFile, SelectsTheMethodByTheFirstCharacter)
{
    // Only the first character of the value counts: "1" means external setup and "2" means
    // redirect. Anything else, including a blank, an empty value or no marker, means self-upgrade.
    struct TCase {
        const char* text;
        TupUpgradeMethod method;
    } cases[] = {
        {"#method=1", umUseExternalSetup}, {"#method=10", umUseExternalSetup}, {"#method=2", umRedirectToURL},
        {"#method=2b", umRedirectToURL},   {"#method=0", umSelfUpgrade},       {"#method=9", umSelfUpgrade},
        {"#method= 1", umSelfUpgrade},     {"#method=", umSelfUpgrade},        {"", umSelfUpgrade},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(GetInfoMethod(c.text), c.method) << c.text;
}

// Each field may be decimal or hex with leading blanks. The year must be between 1 and 9999, and
// the day must exist in the calendar: 2/29 is accepted in 2000 but not in 2010.
TEST(InfoFile, ReadsDatesAsMonthDayYear)
{
    EXPECT_EQ(InfoDateToDateTime("03/15/2010"), Date(2010, 3, 15));
    EXPECT_EQ(InfoDateToDateTime("3/5/2010"), Date(2010, 3, 5));
    EXPECT_EQ(InfoDateToDateTime(" 3/ 5/ 2010"), Date(2010, 3, 5));
    // $C, $1F and 0x7DA are 12, 31 and 2010.
    EXPECT_EQ(InfoDateToDateTime("$C/$1F/0x7DA"), Date(2010, 12, 31));
    EXPECT_EQ(InfoDateToDateTime("2/29/2000"), Date(2000, 2, 29));
    // A two-digit year stays year 10 and is not widened to a century.
    EXPECT_EQ(InfoDateToDateTime("1/1/10"), Date(10, 1, 1));
    EXPECT_EQ(InfoDateToDateTime("12/31/9999"), Date(9999, 12, 31));

    for (const char* text : {"13/01/2010", "2010-03-15", "03/15", "", "02/29/2010", "0/1/2010", "1/0/2010",
                             "1/1/0", "1/1/10000", "03/15/2010 ", "03/15/2010x", "3//2010", "a/b/c", "-1/1/2010"}) {
        // Each rejected text falls back to the current local date. Reading that date before and
        // after the call lets the check survive a midnight between them.
        const double before = CurrentLocalDate();
        const double date = InfoDateToDateTime(text);
        EXPECT_TRUE(date == before || date == CurrentLocalDate()) << text;
    }
}

TEST(InfoFile, ComparesDatesStrictly)
{
    const std::string file = "#date=03/15/2010";
    EXPECT_TRUE(IsNewerVersion(file, byDate, "03/14/2010"));
    // The same day written without leading zeros is equal, so it is not newer.
    EXPECT_FALSE(IsNewerVersion(file, byDate, "3/15/2010"));
    EXPECT_FALSE(IsNewerVersion(file, byDate, "03/16/2010"));
    // Without a date the file is dated today.
    EXPECT_TRUE(IsNewerVersion("#version=1", byDate, "01/01/2000"));
    EXPECT_FALSE(IsNewerVersion("#version=1", byDate, "12/31/9999"));
    // An unreadable own date also reads as today, and today is not newer than today.
    EXPECT_FALSE(IsNewerVersion("#version=1", byDate, "not a date"));
}

TEST(InfoFile, WritesDatesWithTwoDigitMonthAndDay)
{
    EXPECT_EQ(DateToInfoDate(Date(2010, 3, 3)), "03/03/2010");
    // The time of day (0.75 here) is dropped.
    EXPECT_EQ(DateToInfoDate(Date(2010, 3, 3) + 0.75), "03/03/2010");
    EXPECT_EQ(DateToInfoDate(Date(1, 1, 1)), "01/01/0001");
    EXPECT_EQ(DateToInfoDate(Date(9999, 12, 31)), "12/31/9999");
    // Day 0 is 12/30/1899, so -1.25 lands on the day before it once the fraction is dropped.
    EXPECT_EQ(DateToInfoDate(-1.25), "12/29/1899");
    EXPECT_EQ(DateToInfoDate(0), "12/30/1899");
    // Values outside years 1 to 9999, including huge magnitudes, write as an empty text.
    for (const double outside : {Date(1, 1, 1) - 1, Date(9999, 12, 31) + 1, 1e300, -1e300})
        EXPECT_EQ(DateToInfoDate(outside), "") << outside;
    // This round trip is equal only because CurrentLocalDate carries no time of day.
    EXPECT_EQ(InfoDateToDateTime(DateToInfoDate(CurrentLocalDate())), CurrentLocalDate());
}

} // namespace
