// GlobalCommandLine in a real process: the test program starts a copy of itself with a chosen
// command line, and the copy writes the text form of what it parsed into a file.

#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "Process.h"
#include "UltraCmdLine.h"
#include "UltraLibrary.h"
#include "ScratchDirectory.h"
#include "WinTestHelpers.h"

namespace {
const char* const ChildTest = "CmdLineProcess.DISABLED_ChildWritesItsCommandText";

std::string ReadFile(const std::string& fileName)
{
    std::ifstream file(fileName, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}
} // namespace

// The child's half: only run by the test below, in a process of its own.
TEST(CmdLineProcess, DISABLED_ChildWritesItsCommandText)
{
    ASSERT_EQ(GlobalCommandLine, nullptr);
    TUltraLibrary library;
    ASSERT_NE(GlobalCommandLine, nullptr);
    const TUltraCmdLineParam* out = GlobalCommandLine->FindParam("out");
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(out->Values.size(), 1u);
    std::ofstream(out->Values[0], std::ios::binary) << GlobalCommandLine->CommandText();
}

TEST(CmdLineProcess, GlobalCommandLineHoldsTheProcessArguments)
{
    const std::string exe = ProgramFileName();
    ASSERT_FALSE(exe.empty());
    TScratchDirectory scratch;
    const std::string out = scratch.PathOf("command text.txt");

    // GBK text, an empty pair of quotes and a value with a space ride along.
    std::string commandLine = std::string("\"") + exe + "\" --gtest_also_run_disabled_tests --gtest_filter="
                              + ChildTest + " -SKIN \"blue sky\" \xC0\xB6\xCC\xEC \"\" -_debug_ -out \"" + out
                              + "\"";
    std::vector<char> mutableLine(commandLine.begin(), commandLine.end());
    mutableLine.push_back('\0');
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    ASSERT_TRUE(CreateProcessA(nullptr, mutableLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                               &started));
    THandle process(started.hProcess);
    THandle thread(started.hThread);
    ASSERT_EQ(WaitForSingleObject(process.get(), 120000), WAIT_OBJECT_0);
    DWORD exitCode = 1;
    ASSERT_TRUE(GetExitCodeProcess(process.get(), &exitCode));
    EXPECT_EQ(exitCode, 0u) << "the child's own checks";

    const std::string expected = std::string("--gtest_also_run_disabled_tests@@@@--gtest_filter=") + ChildTest
                                 + "@@@@-SKIN@@@@ blue sky@@@@ \xC0\xB6\xCC\xEC@@@@-_debug_@@@@-out@@@@ " + out;
    EXPECT_EQ(ReadFile(out), expected);
}
