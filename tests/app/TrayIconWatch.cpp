#include "TrayIconWatch.h"

#include "TestFiles.h"

namespace {
const char* const SpyName = "TrayIconSpy.dll";
}

TTrayIconWatch::TTrayIconWatch()
{
    const std::string spy = FFolder.Path() + SpyName;
    if (!CopyFileA(TRAY_SPY_DLL_PATH, spy.c_str(), FALSE))
        return;
    FLibrary = LoadLibraryA(spy.c_str());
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
}

bool TTrayIconWatch::Watching() const
{
    return ReadTextFile(FFolder.Path() + SpyName + ".log").rfind("watching\n", 0) == 0;
}

std::vector<TTrayIconCall> TTrayIconWatch::Calls() const
{
    return ParseTrayIconCalls(ReadTextFile(FFolder.Path() + SpyName + ".log"));
}

std::string TTrayIconWatch::LastTip() const
{
    const std::vector<TTrayIconCall> calls = Calls();
    for (auto call = calls.rbegin(); call != calls.rend(); ++call)
        if ((call->Flags & NIF_TIP) != 0)
            return call->Tip;
    return std::string();
}
