// The processor time an idle window costs with and without a skin adapter: a form left to its
// message loop for a while, once bare, once with an adapter of empty lists (as on the main
// window), once with one skinned button (the hover timer running); then the main window's own
// design, once with its adapter and once with the adapter taken away. Reported as processor
// milliseconds per idle second and as ratios against the bare forms measured in the same run.
// Arguments: SECONDS per round (5), the skin file (the default skin beside the program).

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

#include "Application.h"
#include "DesignedMainWindow.h"
#include "Form.h"
#include "SkinAdapter.h"
#include "SkinData.h"
#include "StdControls.h"

namespace {
double ThreadProcessorMs()
{
    FILETIME created, exited, kernel, user;
    GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user);
    const auto ticks = [](const FILETIME& time) {
        return (static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    };
    return static_cast<double>(ticks(kernel) + ticks(user)) / 10000.0;
}

void RunLoopFor(DWORD ms)
{
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < ms) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, ms - (GetTickCount() - start), QS_ALLINPUT);
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
}

double IdleCostOfShown(TForm& form, DWORD seconds)
{
    form.Show();
    RunLoopFor(300);
    const double before = ThreadProcessorMs();
    RunLoopFor(seconds * 1000);
    return (ThreadProcessorMs() - before) / seconds;
}

// Processor milliseconds per idle second of the main window, its adapter kept or taken away.
double MainWindowIdleCost(DWORD seconds, TSkinData* skin, bool adapter)
{
    TDesignedMainWindow window(Application);
    window.CreateHandle();
    window.saBrowser->SetSkinData(skin);
    if (!adapter) {
        delete window.saBrowser;
        window.saBrowser = nullptr;
    }
    return IdleCostOfShown(window, seconds);
}

// Processor milliseconds per idle second of a shown form that setUp furnished.
double IdleCost(DWORD seconds, TSkinData* skin, const std::function<void(TForm&, TskSkinAdapter*)>& setUp, bool adapter)
{
    TForm form(Application);
    form.SetClientSize(400, 300);
    auto* button = new TButton(&form);
    button->SetName("btnOk");
    button->SetParent(&form);
    TskSkinAdapter* skinAdapter = nullptr;
    if (adapter) {
        skinAdapter = new TskSkinAdapter(&form);
        skinAdapter->SetSkinData(skin);
    }
    setUp(form, skinAdapter);
    form.CreateHandle();
    return IdleCostOfShown(form, seconds);
}
} // namespace

int main(int argc, char** argv)
{
    const DWORD seconds = argc > 1 ? static_cast<DWORD>(std::atoi(argv[1])) : 5;
    Application = new TApplication(nullptr);
    auto* skin = new TSkinData(Application);
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string skinFile(path);
    skinFile = argc > 2 ? argv[2] : skinFile.substr(0, skinFile.find_last_of('\\') + 1) + "Skins\\Full\\skin.ini";
    try {
        skin->LoadFromFile(skinFile);
    } catch (const std::exception& error) {
        std::printf("no default skin beside the program (%s): the adapter draws nothing\n", error.what());
    }
    const auto nothing = [](TForm&, TskSkinAdapter*) {};
    const double bare = IdleCost(seconds, skin, nothing, false);
    const double empty = IdleCost(seconds, skin, nothing, true);
    const double hooked = IdleCost(seconds, skin, [](TForm&, TskSkinAdapter* adapter) {
        adapter->SetNames(skButton, {"btnOk"});
    }, true);
    std::printf("processor ms per idle second: bare form %.3f, empty adapter %.3f, one skinned button %.3f\n", bare,
                empty, hooked);
    // The platform counts processor time in ticks of about 10 ms: a bare form often reads 0.
    if (bare > 0)
        std::printf("ratio to the bare form: empty adapter %.2f, one skinned button %.2f\n", empty / bare, hooked / bare);
    const double mainBare = MainWindowIdleCost(seconds, skin, false);
    const double mainAdapter = MainWindowIdleCost(seconds, skin, true);
    std::printf("main window, processor ms per idle second: without adapter %.3f, with saBrowser %.3f\n", mainBare,
                mainAdapter);
    if (mainBare > 0)
        std::printf("ratio to the main window without adapter: with saBrowser %.2f\n", mainAdapter / mainBare);
    delete Application;
    return 0;
}
