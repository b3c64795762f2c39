/*
 * Holds the process's application object: the constructor routes boundary errors to a message box,
 * Initialize joins COM once, and Run pumps the thread's messages until a quit message, a failed
 * GetMessageA or Terminate.
 */
#include "Application.h"

#include <windows.h>
#include <objbase.h>

#include "Boundary.h"
#include "MessageBox.h"

TApplication* Application = nullptr;

TApplication::TApplication(TComponent* owner) : TComponent(owner)
{
    SetErrorReport([this](const std::string& message) { ShowException(message); });
}

TApplication::~TApplication()
{
    // The installed report captures this, so it is dropped first, which puts the standard error
    // stream back as the report.
    SetErrorReport(nullptr);
    if (FComInitialized)
        CoUninitialize();
}

void TApplication::Initialize()
{
    if (!FComInitialized)
        FComInitialized = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
}

void TApplication::Run()
{
    if (FMainForm != nullptr)
        FMainForm->Show();
    MSG message;
    while (!FTerminated) {
        const BOOL result = GetMessageA(&message, nullptr, 0, 0);
        if (result == 0 || result == -1)
            break;
        if (FMessageFilter != nullptr && FMessageFilter(message))
            continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    FTerminated = true;
}

void TApplication::Terminate()
{
    if (!FTerminated) {
        FTerminated = true;
        PostQuitMessage(0);
    }
}

void TApplication::ShowException(const std::string& message) const
{
    ShowMessageBox(message, FTitle, MB_OK | MB_ICONSTOP);
}
