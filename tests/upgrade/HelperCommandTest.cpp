// The helper's command line: program path, restart parameters and mode.

#include <gtest/gtest.h>

#include <memory>

#include "HelperCommand.h"

namespace {

// The lead bytes of code page 936; their trail bytes include "\".
bool IsGbkLeadByte(unsigned char c)
{
    return c >= 0x81 && c <= 0xFE;
}

// Takes exactly Length bytes rather than stopping at a NUL.
std::string Text(const THelperText& text)
{
    return std::string(text.Chars, text.Length);
}

TEST(HelperCommand, ReadsTheCommandLineAsTheEngineWritesIt)
{
    // The cases show the reading rules: an unquoted program path runs until a space followed by
    // "+"; a run of spaces inside it collapses to one ("a  b" becomes "a b") while a quoted one
    // stays; tabs and control characters such as \x01 or \x1F count as spaces.
    struct TCase {
        std::string commandLine;
        const char* programPath;
        // The path up to its last backslash that is not the trail byte of a double-byte character;
        // empty for a bare file name.
        const char* programDir;
        // Everything after the "+" up to a final digit, with quotes dropped (+/a "b c"0 gives /a b
        // c) and a space before the digit kept.
        const char* restartArgs;
        // Read from that final digit: 1 sets it and 0 clears it; a bare "+" or no "+" at all gives
        // false.
        bool setupMode;
    } cases[] = {
        {"Upgrader.exe C:\\Prog\\app.exe +/afterupgrade0", "C:\\Prog\\app.exe", "C:\\Prog\\", "/afterupgrade", false},
        {"C:\\Temp\\Upgrader.exe C:\\Program Files\\App\\app.exe +/VERYSILENT /SUPPRESSMSGBOXES /LOG /NOCANCEL "
         "/NORESTART /RESTARTEXITCODE=01",
         "C:\\Program Files\\App\\app.exe", "C:\\Program Files\\App\\",
         "/VERYSILENT /SUPPRESSMSGBOXES /LOG /NOCANCEL /NORESTART /RESTARTEXITCODE=0", true},
        {"\"C:\\Temp dir\\Upgrader.exe\" \"C:\\a  b\\x+y\\app.exe\" +/afterupgrade0", "C:\\a  b\\x+y\\app.exe",
         "C:\\a  b\\x+y\\", "/afterupgrade", false},
        {"\"C:\\Temp dir\\Upgrader.exe\" \"+dir\\app.exe\" +/a1", "+dir\\app.exe", "+dir\\", "/a", true},
        {"Upgrader.exe C:\\x+y\\app.exe +/afterupgrade0", "C:\\x+y\\app.exe", "C:\\x+y\\", "/afterupgrade", false},
        {"Upgrader.exe C:\\Program Files\\x +y\\app.exe +/afterupgrade0", "C:\\Program Files\\x", "C:\\Program Files\\",
         "y\\app.exe +/afterupgrade", false},
        {"Upgrader.exe C:\\a  b\\app.exe +/a0", "C:\\a b\\app.exe", "C:\\a b\\", "/a", false},
        {"Upgrader.exe\tC:\\p\\app.exe\x01+/r\x1F/s1", "C:\\p\\app.exe", "C:\\p\\", "/r /s", true},
        {"Upgrader.exe C:\\p\\app.exe +/a \"b c\"0", "C:\\p\\app.exe", "C:\\p\\", "/a b c", false},
        {"Upgrader.exe C:\\p\\app.exe", "C:\\p\\app.exe", "C:\\p\\", "", false},
        {"Upgrader.exe C:\\p\\app.exe +", "C:\\p\\app.exe", "C:\\p\\", "", false},
        {"Upgrader.exe C:\\p\\app.exe +1", "C:\\p\\app.exe", "C:\\p\\", "", true},
        {"Upgrader.exe C:\\p\\app.exe +/a 0", "C:\\p\\app.exe", "C:\\p\\", "/a ", false},
        {"Upgrader.exe app.exe +/afterupgrade0", "app.exe", "", "/afterupgrade", false},
        {"Upgrader.exe   C:\\p\\app.exe   +/afterupgrade0   ", "C:\\p\\app.exe", "C:\\p\\", "/afterupgrade", false},
        // A trail byte "\" belongs to its character.
        {"Upgrader.exe C:\\\x81\x5C\\app.exe +/a0", "C:\\\x81\x5C\\app.exe", "C:\\\x81\x5C\\", "/a", false},
        {"Upgrader.exe C:\\d\\\x95\x5C +/a0", "C:\\d\\\x95\x5C", "C:\\d\\", "/a", false},
    };
    // One command is reused for every case, so each read must overwrite whatever the case before
    // left.
    auto command = std::make_unique<THelperCommand>();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.commandLine);
        // Passing IsGbkLeadByte makes the trail bytes in the last two cases follow code page 936,
        // whatever the machine's own code page.
        ASSERT_EQ(ReadHelperCommand(c.commandLine.c_str(), IsGbkLeadByte, *command), THelperRequest::Upgrade);
        EXPECT_EQ(Text(command->ProgramPath), c.programPath);
        EXPECT_EQ(Text(command->ProgramDir), c.programDir);
        EXPECT_EQ(Text(command->RestartArgs), c.restartArgs);
        EXPECT_EQ(command->SetupMode, c.setupMode);
        // In every case the stored tail is non-empty and ends with a space.
        EXPECT_EQ(command->CommandTail.Chars[command->CommandTail.Length - 1], ' ');
    }
}

TEST(HelperCommand, WithoutArgumentsOrWithoutAPathNothingIsToBeDone)
{
    // No argument after the helper, blanks included, asks for information; arguments without a
    // usable path are unreadable: a line starting with "+", an empty quoted path, or a path too
    // long for the text capacity.
    struct TCase {
        std::string commandLine;
        THelperRequest request;
    } cases[] = {
        {"", THelperRequest::ShowInformation},
        {"Upgrader.exe", THelperRequest::ShowInformation},
        {"\"C:\\Temp dir\\Upgrader.exe\"  \t ", THelperRequest::ShowInformation},
        {"Upgrader.exe +/afterupgrade0", THelperRequest::Unreadable},
        {"Upgrader.exe \"\"", THelperRequest::Unreadable},
        {"Upgrader.exe \"\" +/a0", THelperRequest::Unreadable},
        {"Upgrader.exe C:\\" + std::string(HelperTextCapacity, 'a') + " +/a0", THelperRequest::Unreadable},
    };
    auto command = std::make_unique<THelperCommand>();
    for (const TCase& c : cases)
        EXPECT_EQ(ReadHelperCommand(c.commandLine.c_str(), IsGbkLeadByte, *command), c.request)
            << c.commandLine.substr(0, 80);
}

TEST(HelperText, RefusesWhatDoesNotFitAndComparesSuffixesInAnyCase)
{
    auto text = std::make_unique<THelperText>();
    text->Clear();
    // HelperTextCapacity - 1 characters fill the text and leave the last place for the NUL.
    const std::string full(HelperTextCapacity - 1, 'x');
    EXPECT_TRUE(text->Append(full.c_str()));
    // A full text refuses even one more character and keeps both its length and its terminator.
    EXPECT_FALSE(text->Append('y'));
    EXPECT_EQ(text->Length, HelperTextCapacity - 1);
    EXPECT_EQ(text->Chars[text->Length], '\0');

    text->Clear();
    text->Append("SETUP.Exe");
    // Case-folded suffix compare: "exe" and ".EXE" match "SETUP.Exe", while a suffix that differs
    // or is longer than the text does not.
    EXPECT_TRUE(text->EndsWithFolded("exe"));
    EXPECT_TRUE(text->EndsWithFolded(".EXE"));
    EXPECT_FALSE(text->EndsWithFolded("exe1"));
    EXPECT_FALSE(text->EndsWithFolded("xSETUP.Exe"));
    // Keeps the first 5 characters.
    text->Cut(5);
    EXPECT_EQ(Text(*text), "SETUP");
}

} // namespace
