#pragma once
// The main window: the whole visible program. Closing it hides it; only Exit ends the process.

#include "Form.h"

// Command ids the window's menus send with WM_COMMAND.
enum TPlayerCommand : WORD {
    cmShowPlayer = 101,
    cmExit = 102,
};

class TfmLirraClient : public TForm {
    VOKARO_CLASS_NAME(TfmLirraClient)
public:
    explicit TfmLirraClient(TComponent* owner);
    ~TfmLirraClient() override;

    void FormCreate(TComponent* Sender);
    void FormResize(TComponent* Sender);
    void FormCloseQuery(TComponent* Sender, bool& CanClose);
    void actShowPlayerExecute(TComponent* Sender);
    void actExitExecute(TComponent* Sender);

    void InitMainWindow();
    void UpdateTitle();
    void ShutdownMainWindow();
    LRESULT MainWindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    WNDPROC OldWindowProc = nullptr;
    bool Dragging = false;

protected:
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    static LRESULT CALLBACK MainWindowHook(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void MakeSizeable();
};

extern TfmLirraClient* fmLirraClient;
