#include <gtest/gtest.h>

#include "InternetUtils.h"

TEST(ShellCommand, SplitsProgramAndParameters)
{
    const struct {
        const char* command;
        const char* program;
        const char* parameters;
    } cases[] = {
        {"\"C:\\Program Files\\App\\app.exe\" \"%1\"", "C:\\Program Files\\App\\app.exe", "%1"},
        {"  \"C:\\Program Files\\App\\app.exe\" -nohome \"%1\"  ", "C:\\Program Files\\App\\app.exe", "-nohome %1"},
        {"\"C:\\Program Files\\App\\app.exe\"", "C:\\Program Files\\App\\app.exe", ""},
        {"rundll32.exe \"C:\\x\\y.dll\",Entry %1", "rundll32.exe", "C:\\x\\y.dll,Entry %1"},
        {"\"C:\\app.exe", "C:\\app.exe", ""},
        {"C:\\Program Files\\App\\app.exe -url %1", "C:\\Program Files\\App\\app.exe", "-url %1"},
        {"C:\\Windows\\notepad.exe /p %1", "C:\\Windows\\notepad.exe", "/p %1"},
        {"C:\\Windows\\app.exe \\\\server\\share", "C:\\Windows\\app.exe", "\\\\server\\share"},
        {"C:\\Windows\\app.exe,1", "C:\\Windows\\app.exe", "1"},
        {"C:\\Program Files\\App\\app.exe %1", "C:\\Program Files\\App\\app.exe", "%1"},
        // A split that would cut the program name off its extension is refused.
        {"C:\\My -Tools\\app.exe", "C:\\My -Tools\\app.exe", ""},
        {"C:\\WINDOWS\\system32\\rundll32.exe shimgvw.dll,ImageView_Fullscreen %1",
         "C:\\WINDOWS\\system32\\rundll32.exe", "shimgvw.dll,ImageView_Fullscreen %1"},
        // "\xDF\x5C" is one character of code page 936, not a folder's end.
        {"C:\\x\\rundll32.exe \xDF\x5Cy.dll,Entry %1", "C:\\x\\rundll32.exe", "\xDF\x5Cy.dll,Entry %1"},
        {"", "", ""},
        {" \t ", "", ""},
    };
    for (const auto& c : cases) {
        std::string command = c.command;
        const std::string parameters = SplitShellCommand(command);
        EXPECT_EQ(command, c.program) << c.command;
        EXPECT_EQ(parameters, c.parameters) << c.command;
    }
}

TEST(ShellCommand, SplitAtSeparatorPlacesTheSeparatorByFlags)
{
    const struct {
        const char* text;
        bool noMatchGoesRight;
        unsigned flags;
        const char* left;
        const char* right;
    } cases[] = {
        {"a -b -c", false, 0, "a", "b -c"},
        {"a -b -c", false, SeparatorToLeft, "a -", "b -c"},
        {"a -b -c", false, SeparatorToRight, "a", " -b -c"},
        {"a -b -c", false, SeparatorToLeft | SeparatorToRight, "a -", " -b -c"},
        {"abc", false, SeparatorToRight, "abc", ""},
        {"abc", true, SeparatorToRight, "", "abc"},
        {" -", false, 0, "", ""},
    };
    for (const auto& c : cases) {
        std::string left = "x";
        std::string right = "x";
        SplitAtSeparator(" -", c.text, c.noMatchGoesRight, c.flags, left, right);
        EXPECT_EQ(left, c.left) << c.text << ' ' << c.flags;
        EXPECT_EQ(right, c.right) << c.text << ' ' << c.flags;
    }
}
