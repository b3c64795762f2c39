#include "Form.h"

#include "Application.h"
#include "Exceptions.h"

namespace {
void Raise(const TNotifyEvent& event, TComponent* sender)
{
    if (event)
        event(sender);
}
} // namespace

TForm::TForm(TComponent* owner) : TComponent(owner)
{
}

TForm::~TForm()
{
    DestroyHandle();
    if (Application != nullptr && Application->FMainForm == this)
        Application->FMainForm = nullptr;
}

bool TForm::RegisterWindowClass() const
{
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSEXA existing = {};
    existing.cbSize = sizeof(existing);
    if (GetClassInfoExA(instance, WindowClassName(), &existing))
        return true;
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = WindowProcEntry;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(1));
    windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = WindowClassName();
    return RegisterClassExA(&windowClass) != 0;
}

RECT TForm::WindowRectFor(int clientWidth, int clientHeight) const
{
    RECT rect = {0, 0, clientWidth, clientHeight};
    AdjustWindowRectEx(&rect, FStyle, FALSE, FExStyle);
    return rect;
}

void TForm::CreateHandle()
{
    if (FHandle != nullptr)
        return;
    if (!RegisterWindowClass())
        throw EOSError(GetLastError(), Format("Cannot register window class %s", WindowClassName()));
    const RECT rect = WindowRectFor(FClientWidth, FClientHeight);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    int left = FLeft;
    int top = FTop;
    if (FPosition == TPosition::poScreenCenter) {
        left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
        top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    }
    CreateWindowExA(FExStyle, WindowClassName(), FCaption.c_str(), FStyle & ~WS_VISIBLE, left, top,
                    width, height, nullptr, nullptr, GetModuleHandleA(nullptr), this);
    if (FHandle == nullptr)
        throw EOSError(GetLastError(), Format("Cannot create window of class %s", WindowClassName()));
    FCreated = true;
    try {
        Raise(OnCreate, this);
    } catch (...) {
        Application->HandleException();
    }
}

void TForm::DestroyHandle()
{
    if (FHandle != nullptr)
        DestroyWindow(FHandle);
}

TForm* TForm::FromHandle(HWND window)
{
    DWORD process = 0;
    if (window == nullptr || GetWindowThreadProcessId(window, &process) == 0 || process != GetCurrentProcessId())
        return nullptr;
    return reinterpret_cast<TForm*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

LRESULT CALLBACK TForm::WindowProcEntry(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* form = static_cast<TForm*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        form->FHandle = window;
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    auto* form = reinterpret_cast<TForm*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (form == nullptr)
        return DefWindowProcA(window, message, wParam, lParam);
    LRESULT result = 0;
    try {
        result = form->WndProc(message, wParam, lParam);
    } catch (...) {
        if (Application != nullptr)
            Application->HandleException();
    }
    if (message == WM_DESTROY) {
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        form->FHandle = nullptr;
        form->FCreated = false;
    }
    return result;
}

LRESULT TForm::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CLOSE:
        Close();
        return 0;
    case WM_QUERYENDSESSION:
        return CloseQuery() ? TRUE : FALSE;
    case WM_SIZE:
        if (FCreated)
            Raise(OnResize, this);
        break;
    case WM_DESTROY:
        Raise(OnDestroy, this);
        break;
    default:
        break;
    }
    return DefWindowProcA(FHandle, message, wParam, lParam);
}

void TForm::SetCaption(const std::string& caption)
{
    FCaption = caption;
    if (FHandle != nullptr)
        SetWindowTextA(FHandle, FCaption.c_str());
}

int TForm::ClientWidth() const
{
    RECT rect;
    if (FHandle != nullptr && GetClientRect(FHandle, &rect))
        return rect.right - rect.left;
    return FClientWidth;
}

int TForm::ClientHeight() const
{
    RECT rect;
    if (FHandle != nullptr && GetClientRect(FHandle, &rect))
        return rect.bottom - rect.top;
    return FClientHeight;
}

void TForm::SetClientSize(int width, int height)
{
    FClientWidth = width;
    FClientHeight = height;
    if (FHandle != nullptr) {
        const RECT rect = WindowRectFor(width, height);
        SetWindowPos(FHandle, nullptr, 0, 0, rect.right - rect.left, rect.bottom - rect.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

bool TForm::Visible() const
{
    return FHandle != nullptr && IsWindowVisible(FHandle);
}

void TForm::Show()
{
    if (FHandle != nullptr)
        ShowWindow(FHandle, SW_SHOW);
}

void TForm::Hide()
{
    if (FHandle != nullptr)
        ShowWindow(FHandle, SW_HIDE);
}

bool TForm::CloseQuery()
{
    bool canClose = true;
    if (OnCloseQuery)
        OnCloseQuery(this, canClose);
    return canClose;
}

void TForm::Close()
{
    if (!CloseQuery())
        return;
    if (Application != nullptr && Application->MainForm() == this)
        Application->Terminate();
    else
        Hide();
}
