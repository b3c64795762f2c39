#include "Application.h"

#include <windows.h>
#include <objbase.h>

#include "MessageBox.h"

TApplication* Application = nullptr;

TApplication::TApplication(TComponent* owner) : TComponent(owner)
{
}

TApplication::~TApplication()
{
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

void TApplication::ShowException(const std::exception& error) const
{
    ShowMessageBox(error.what(), FTitle, MB_OK | MB_ICONSTOP);
}

void TApplication::HandleException() const
{
    try {
        throw;
    } catch (const std::exception& error) {
        ShowException(error);
    } catch (...) {
        ShowMessageBox("Unknown error", FTitle, MB_OK | MB_ICONSTOP);
    }
}
