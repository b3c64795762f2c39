/*
 * Tests TUltraCommandLine and its parameter list. ParseArguments turns an argument vector into
 * named parameters: each "-" entry starts a new parameter, and the entries after it become its
 * values. CommandText joins everything back with "@@@@" between entries and a space before each
 * value. FindParam and HasParam ignore letter case and return the first match. SplitCommandLine is
 * tested on its own as the step that cuts a raw command line into arguments.
 */
#include <gtest/gtest.h>

#include "Exceptions.h"
#include "Process.h"
#include "UltraCmdLine.h"

using Strings = std::vector<std::string>;

namespace {
// "name: value, value; name:" for every parameter in order.
std::string Describe(const TUltraCommandLine& commandLine)
{
    // A parameter's values follow its name after a space and are separated by commas, and
    // parameters are separated by semicolons, so a parameter without values ends at its colon.
    std::string text;
    const TUltraCmdLineParam& params = commandLine.Params();
    for (int i = 0; i < params.ParamCount(); ++i) {
        const TUltraCmdLineParam* param = params.Param(i);
        text += (i > 0 ? "; " : "") + param->Name + ":";
        for (size_t j = 0; j < param->Values.size(); ++j)
            text += (j > 0 ? ", " : " ") + param->Values[j];
    }
    return text;
}
} // namespace

TEST(CommandLine, ArgumentsBecomeParametersAndTheirTextForm)
{
    // Each case gives the arguments, the expected list in Describe's form and the expected
    // CommandText. A leading entry without "-" still starts a parameter, as play.m3u and a show.
    // Only one "-" is stripped, so "--gtest_filter=x" is named "-gtest_filter=x". An entry
    // beginning with "-" is a new name even when it looks like a number, names differing only in
    // case stay separate, and empty entries are dropped.
    const struct {
        Strings arguments;
        const char* parameters;
        const char* text;
    } cases[] = {
        {{"-skin", "blue", "-quiet"}, "skin: blue; quiet:", "-skin@@@@ blue@@@@-quiet"},
        {{"play.m3u", "-volume", "80", "90"}, "play.m3u:; volume: 80, 90", "-play.m3u@@@@-volume@@@@ 80@@@@ 90"},
        {{"a", "b", "-x"}, "a: b; x:", "-a@@@@ b@@@@-x"},
        {{"-", "z"}, ": z", "-@@@@ z"},
        {{"-"}, ":", "-"},
        {{"-X", "1", "-x", "2"}, "X: 1; x: 2", "-X@@@@ 1@@@@-x@@@@ 2"},
        {{"-skin", "blue sky"}, "skin: blue sky", "-skin@@@@ blue sky"},
        {{"", "-a", "", "b", ""}, "a: b", "-a@@@@ b"},
        {{"-a", "-5"}, "a:; 5:", "-a@@@@-5"},
        {{"--gtest_filter=x"}, "-gtest_filter=x:", "--gtest_filter=x"},
        {{"-name", "\xC0\xB6\xCC\xEC"}, "name: \xC0\xB6\xCC\xEC", "-name@@@@ \xC0\xB6\xCC\xEC"},
        {{}, "", ""},
        {{""}, "", ""},
    };
    for (const auto& c : cases) {
        TUltraCommandLine commandLine(nullptr);
        commandLine.ParseArguments(c.arguments);
        EXPECT_EQ(Describe(commandLine), c.parameters) << c.text;
        EXPECT_EQ(commandLine.CommandText(), c.text);
    }
}

TEST(CommandLine, FindParamIgnoresLetterCaseAndFindsTheFirst)
{
    TUltraCommandLine commandLine(nullptr);
    // An unparsed command line has no parameters and an empty text.
    EXPECT_FALSE(commandLine.HasParam("_DEBUG_"));
    EXPECT_EQ(commandLine.CommandText(), "");

    commandLine.ParseArguments({"-X", "1", "-_debug_", "-x", "2"});
    ASSERT_NE(commandLine.FindParam("x"), nullptr);
    EXPECT_EQ(commandLine.FindParam("x")->Values, Strings{"1"});
    // Of the two names that differ only in case, FindParam gives the one at index 0.
    EXPECT_EQ(commandLine.FindParam("x"), commandLine.Params().Param(0));
    EXPECT_TRUE(commandLine.HasParam("_DEBUG_"));
    EXPECT_TRUE(commandLine.HasParam("_Debug_"));
    // Only whole names match: the underscores count, and an empty name finds nothing.
    EXPECT_FALSE(commandLine.HasParam("DEBUG"));
    EXPECT_FALSE(commandLine.HasParam(""));
    EXPECT_EQ(commandLine.FindParam("y"), nullptr);
}

TEST(CommandLine, ParseArgumentsAppendsAndStartsWithoutACurrentParameter)
{
    TUltraCommandLine commandLine(nullptr);
    commandLine.ParseArguments({"-a", "1"});
    // "b" is not a value of "a": each call starts before any "-" entry.
    commandLine.ParseArguments({"b", "2", "-a"});
    // The second call appends after the first, and the repeated "a" becomes a third parameter
    // rather than joining the first.
    EXPECT_EQ(Describe(commandLine), "a: 1; b: 2; a:");
    // IndexOfName finds the first "a" despite the later duplicate.
    EXPECT_EQ(commandLine.Params().IndexOfName("A"), 0);
    EXPECT_EQ(commandLine.Params().IndexOfName("B"), 1);
}

TEST(CommandLine, ParseCommandLineReplacesEarlierParameters)
{
    TUltraCommandLine commandLine(nullptr);
    commandLine.ParseArguments({"-stale", "value"});
    // ParseCommandLine drops what was parsed before and reads the process's own command line.
    commandLine.ParseCommandLine();
    EXPECT_FALSE(commandLine.HasParam("stale"));
    // The test program's own arguments after its path are there instead.
    Strings arguments = SplitCommandLine(ProcessCommandLine());
    ASSERT_FALSE(arguments.empty());
    // The program path is not a parameter, so it is removed before the expected result is built.
    arguments.erase(arguments.begin());
    TUltraCommandLine expected(nullptr);
    expected.ParseArguments(arguments);
    EXPECT_EQ(commandLine.CommandText(), expected.CommandText());
}

TEST(CmdLineParam, ContainerAccessorsRejectWhatIsNotThere)
{
    TUltraCmdLineParam params(nullptr);
    // A null parameter is refused with -1 and nothing is added.
    EXPECT_EQ(params.AddParam(nullptr), -1);
    EXPECT_EQ(params.ParamCount(), 0);

    // NewParam makes a parameter owned by the list without adding it; AddParam adds it and returns
    // its index.
    TUltraCmdLineParam* fresh = params.NewParam();
    EXPECT_EQ(fresh->Owner(), &params);
    EXPECT_EQ(params.ParamCount(), 0);
    EXPECT_TRUE(fresh->Name.empty());
    EXPECT_TRUE(fresh->Values.empty());
    fresh->Name = "one";
    EXPECT_EQ(params.AddParam(fresh), 0);
    TUltraCmdLineParam* same = params.NewParam();
    same->Name = "ONE";
    EXPECT_EQ(params.AddParam(same), 1) << "parameters are unsorted: equal names repeat";

    EXPECT_EQ(params.Param(1), same);
    // Indexes out of range on either side give null.
    EXPECT_EQ(params.Param(-1), nullptr);
    EXPECT_EQ(params.Param(2), nullptr);
    EXPECT_EQ(params.IndexOfName("One"), 0);
    EXPECT_EQ(params.IndexOfName("two"), -1);
}

TEST(CmdLineParam, CompareOrdersByNameIgnoringAsciiCase)
{
    TUltraCmdLineParam a(nullptr);
    TUltraCmdLineParam b(nullptr);
    a.Name = "skin";
    b.Name = "SKIN";
    EXPECT_EQ(a.Compare(&b), 0);
    b.Name = "t";
    EXPECT_LT(a.Compare(&b), 0);
    EXPECT_GT(b.Compare(&a), 0);
    TUltraLinkObject node(nullptr);
    // Comparing with an object that is not a parameter gives LinkNone instead of an order.
    EXPECT_EQ(a.Compare(&node), LinkNone);
}

TEST(CmdLineParam, AssignToCopiesNameValuesAndLinkFields)
{
    TUltraCmdLineParam source(nullptr);
    source.Name = "volume";
    source.Values = {"80", "90"};
    source.SequenceNo = 4;
    source.UserValue2 = 9;
    source.Sorted = true;
    TUltraCmdLineParam dest(nullptr);
    dest.Values = {"old"};
    // Assign replaces the destination's values rather than appending to them, and it copies the
    // link fields too.
    dest.Assign(source);
    EXPECT_EQ(dest.Name, "volume");
    EXPECT_EQ(dest.Values, (Strings{"80", "90"}));
    EXPECT_EQ(dest.SequenceNo, 4);
    EXPECT_EQ(dest.UserValue2, 9);
    EXPECT_TRUE(dest.Sorted);

    TUltraLinkObject node(nullptr);
    node.SequenceNo = 1;
    // A plain link object refuses a parameter with EConvertError and keeps its own fields.
    EXPECT_THROW(node.Assign(source), EConvertError);
    EXPECT_EQ(node.SequenceNo, 1);
}

TEST(SplitCommandLine, SeparatesAtBlanksOutsideQuotes)
{
    // Outside quotes, blanks and control characters separate arguments. Quotes only switch quoting
    // and are removed, so a quoted part joins its neighbours and a quoted blank is kept. An
    // argument that stays empty disappears, an unclosed quote runs to the end, and the text ends
    // at an embedded NUL.
    const struct {
        std::string commandLine;
        Strings arguments;
    } cases[] = {
        {"prog a b", {"prog", "a", "b"}},
        {"  prog\t a\r\n\x01" "b  ", {"prog", "a", "b"}},
        {"\"C:\\Program Files\\v.exe\" -skin \"blue sky\"", {"C:\\Program Files\\v.exe", "-skin", "blue sky"}},
        {"prog a\"b c\"d", {"prog", "ab cd"}},
        {"prog \"\" a", {"prog", "a"}},
        {"prog \"\"\"\" a", {"prog", "a"}},
        {"prog \"\"a\"\"", {"prog", "a"}},
        {"prog \"\"\"a b\"\"\"", {"prog", "a b"}},
        {"prog a\"\"b", {"prog", "ab"}},
        {"prog \" \"", {"prog", " "}},
        {"prog \"open end", {"prog", "open end"}},
        {"prog \"", {"prog"}},
        {"prog \"\"", {"prog"}},
        {"prog -x\"\"", {"prog", "-x"}},
        // GBK text, including a full-width space (A1 A1), and DEL are ordinary characters.
        {"prog \xC0\xB6\xCC\xEC \xA1\xA1x \x7F", {"prog", "\xC0\xB6\xCC\xEC", "\xA1\xA1x", "\x7F"}},
        {std::string("prog a\0b", 8), {"prog", "a"}},
        {"", {}},
        {" \t ", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitCommandLine(c.commandLine), c.arguments) << c.commandLine;
}
