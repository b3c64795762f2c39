// The floor the client's start, memory and idle processor time are measured against: a plain
// window of the client's size filled with the same browser control, opening the address given
// on its command line, and nothing else: no skin, no tray, no timers, no settings.
//
// usage: BareBrowserHost.exe URL

#include <windows.h>
#include <shellapi.h>

#include <string>

#include "Application.h"
#include "Form.h"
#include "WebBrowser.h"

namespace {
// The client's default window size.
constexpr int HostWidth = 400;
constexpr int HostHeight = 560;

// The single argument, or empty when there is not exactly one.
std::wstring AddressArgument()
{
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments == nullptr)
        return std::wstring();
    std::wstring address = count == 2 ? arguments[1] : L"";
    LocalFree(arguments);
    return address;
}

class TApplicationLifetime {
public:
    TApplicationLifetime() { Application = new TApplication(nullptr); }
    ~TApplicationLifetime()
    {
        delete Application;
        Application = nullptr;
    }
    TApplicationLifetime(const TApplicationLifetime&) = delete;
    TApplicationLifetime& operator=(const TApplicationLifetime&) = delete;
};
} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    const std::wstring address = AddressArgument();
    if (address.empty())
        return 2;
    const TApplicationLifetime lifetime;
    try {
        Application->Initialize();
        Application->SetTitle("BareBrowserHost");
        auto* form = Application->CreateForm<TForm>();
        form->SetClientSize(HostWidth, HostHeight);
        auto* browser = new TWebBrowser(form, form);
        browser->SetAlign(alClient);
        Application->SetMessageFilter(TranslateBrowserMessage);
        if (!browser->Navigate(address))
            return 1;
        Application->Run();
    } catch (...) {
        return 1;
    }
    return 0;
}
