// The helper ended at each of its steps: every file is whole, old or new, the program starts,
// and the next run of the helper completes the upgrade.

#include <gtest/gtest.h>

#include "UpgraderFolder.h"

namespace {

constexpr DWORD StepTimeout = 20000;
const std::string OldImage = StandInImage("old");
const std::string NewImage = StandInImage("new");

void PrepareUpgrade(const TProgramFolder& folder)
{
    folder.Put("app.exe", OldImage);
    folder.Put("readme.txt", "old readme");
    folder.Put("app.exe.uTMP", NewImage, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY);
    folder.Put("readme.txt.uTMP", "new readme", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY);
}

// The helper started with its checkpoints named in its environment.
class THeldHelper {
public:
    THeldHelper(const std::string& commandLine, const std::string& name)
        : FReached(CreateEventA(nullptr, FALSE, FALSE, (name + ".reached").c_str())),
          FGo(CreateEventA(nullptr, FALSE, FALSE, (name + ".go").c_str()))
    {
        SetEnvironmentVariableA("VOKARO_UPGRADER_CHECKPOINTS", name.c_str());
        FProcess = std::make_unique<TRawProcess>(commandLine);
        SetEnvironmentVariableA("VOKARO_UPGRADER_CHECKPOINTS", nullptr);
    }

    // True when the helper stands at its next checkpoint, false when it ended first.
    bool ReachNext()
    {
        const HANDLE waits[] = {FReached.Get(), FProcess->Handle()};
        const DWORD result = WaitForMultipleObjects(2, waits, FALSE, StepTimeout);
        EXPECT_NE(result, static_cast<DWORD>(WAIT_TIMEOUT));
        return result == WAIT_OBJECT_0;
    }
    void Go() { SetEvent(FGo.Get()); }
    void Kill() { FProcess->Kill(); }

private:
    TScopedHandle FReached;
    TScopedHandle FGo;
    std::unique_ptr<TRawProcess> FProcess;
};

void ExpectOldOrNew(const TProgramFolder& folder, const std::string& name, const std::string& oldBytes,
                    const std::string& newBytes)
{
    const std::string bytes = folder.Get(name);
    EXPECT_TRUE(bytes == oldBytes || bytes == newBytes) << name << " is neither old nor new: " << Describe(bytes);
}

TEST(UpgraderKill, EndedAtAnyStepLeavesWholeFilesAndAProgramThatStarts)
{
    int steps = 0;
    for (int stop = 1;; ++stop) {
        SCOPED_TRACE("ended at step " + std::to_string(stop));
        const TProgramFolder folder;
        PrepareUpgrade(folder);
        const std::string commandLine = HelperCommandLine(folder.PathOf("app.exe"), "/afterupgrade", '0', false);
        THeldHelper helper(commandLine, "vokaro-steps-" + std::to_string(GetCurrentProcessId()) + "-"
                                            + std::to_string(stop));
        bool ended = false;
        for (int step = 1; step <= stop && !ended; ++step) {
            ended = !helper.ReachNext();
            if (!ended && step < stop)
                helper.Go();
        }
        if (ended)
            break;
        steps = stop;
        helper.Kill();

        ExpectOldOrNew(folder, "app.exe", OldImage, NewImage);
        ExpectOldOrNew(folder, "readme.txt", "old readme", "new readme");
        TRawProcess probe("\"" + folder.PathOf("app.exe") + "\" /probe");
        ASSERT_TRUE(probe.Started());
        ASSERT_TRUE(probe.WaitForExit(StepTimeout));
        EXPECT_EQ(probe.ExitCode(), 0u);

        TRawProcess again(commandLine);
        ASSERT_TRUE(again.WaitForExit(StepTimeout));
        EXPECT_EQ(folder.Content("app.exe"), Describe(NewImage));
        EXPECT_EQ(folder.Get("readme.txt"), "new readme");
        EXPECT_FALSE(folder.Exists("app.exe.uTMP"));
        EXPECT_FALSE(folder.Exists("readme.txt.uTMP"));
    }
    // One step after the program ended, three for each file, one after the restart.
    EXPECT_EQ(steps, 8);
}

} // namespace
