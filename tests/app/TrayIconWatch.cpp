#include "TrayIconWatch.h"

#include "TestFiles.h"

TTrayIconWatch::TTrayIconWatch() : FLogFileName(FFolder.Path() + "tray-icon.log")
{
    // The spy's library stays where it was built: the desktop's other processes that the hook
    // loads it into keep it, and it acts only in clients started with the variable set.
    SetEnvironmentVariableA(TrayIconLogVariable, FLogFileName.c_str());
    FLibrary = LoadLibraryA(TRAY_SPY_DLL_PATH);
    const auto hookProc =
        FLibrary != nullptr ? reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(GetProcAddress(FLibrary, "SpyCbt")))
                            : nullptr;
    if (hookProc != nullptr)
        FHook = SetWindowsHookExA(WH_CBT, hookProc, FLibrary, 0);
}

TTrayIconWatch::~TTrayIconWatch()
{
    if (FHook != nullptr)
        UnhookWindowsHookEx(FHook);
    if (FLibrary != nullptr)
        FreeLibrary(FLibrary);
    SetEnvironmentVariableA(TrayIconLogVariable, nullptr);
}

bool TTrayIconWatch::Watching() const
{
    return ReadTextFile(FLogFileName).rfind("watching\n", 0) == 0;
}

std::vector<TTrayIconCall> TTrayIconWatch::Calls() const
{
    return ParseTrayIconCalls(ReadTextFile(FLogFileName));
}

std::string TTrayIconWatch::LastTip() const
{
    const std::vector<TTrayIconCall> calls = Calls();
    for (auto call = calls.rbegin(); call != calls.rend(); ++call)
        if ((call->Flags & NIF_TIP) != 0)
            return call->Tip;
    return std::string();
}
