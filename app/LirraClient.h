#pragma once
// The main window: the whole visible program. A skinned borderless frame whose client area is
// the service's player page, a caption strip with three buttons over its top edge, and a tray
// icon with the program's menu. Closing it hides it to the tray; only Exit ends the process.

#include <string>

#include "Action.h"
#include "ClientLabel.h"
#include "Form.h"
#include "HomePageWatch.h"
#include "SkinButton.h"
#include "SkinForm.h"
#include "SkinPanel.h"
#include "SkinAdapter.h"
#include "SkinPopupMenu.h"
#include "SkinTrayIcon.h"
#include "Timer.h"
#include "WebBrowser.h"

// Command ids the window takes with WM_COMMAND from outside, as its menu items do.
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
    void FormDestroy(TComponent* Sender);
    void FormResize(TComponent* Sender);
    void FormCloseQuery(TComponent* Sender, bool& CanClose);
    void btnCloseClick(TComponent* Sender);
    void btnMinimizeClick(TComponent* Sender);
    void btnOptionClick(TComponent* Sender);
    void tiMainDblClick(TComponent* Sender);
    void actShowPlayerExecute(TComponent* Sender);
    void actAboutExecute(TComponent* Sender);
    void actExitExecute(TComponent* Sender);
    void N5Click(TComponent* Sender);
    void A1Click(TComponent* Sender);
    void pnlCaptionMouseDown(TComponent* Sender, TMouseButton Button, int X, int Y);
    void pnlCaptionMouseMove(TComponent* Sender, TMouseButton Button, int X, int Y);
    void pnlCaptionMouseUp(TComponent* Sender, TMouseButton Button, int X, int Y);

    void InitMainWindow();
    void SetupMainWindow();
    void CreateBrowser();
    void NavigateHome();
    void Navigate(const std::string& address);
    void UpdateTitle();
    void ApplyTitleColor();
    void ShutdownMainWindow();
    // Creates, wires and starts the upgrade center, once.
    void CreateUpgradeCenter();
    // The tray balloon after the program came back from an upgrade.
    void ShowAfterRestartNotice(TComponent* Sender);
    LRESULT MainWindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    TSkinPanel* pnlCaption = nullptr;
    TClientLabel* lbCaption = nullptr;
    TSkinButton* btnClose = nullptr;
    TSkinButton* btnMinimize = nullptr;
    TSkinButton* btnOption = nullptr;
    TSkinPopupMenu* pmTray = nullptr;
    TActionList* alPlayer = nullptr;
    TAction* actExit = nullptr;
    TAction* actAbout = nullptr;
    TAction* actShowPlayer = nullptr;
    TSkinForm* dsfMain = nullptr;
    TSkinTrayIcon* tiMain = nullptr;
    TskSkinAdapter* saBrowser = nullptr;

    WNDPROC OldWindowProc = nullptr;
    TWebBrowser* Browser = nullptr;
    bool Dragging = false;
    int DragOffsetX = 0;
    int DragOffsetY = 0;

protected:
    void ReadDesign() override;
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    static LRESULT CALLBACK MainWindowHook(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK CaptionStripProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                             DWORD_PTR data);
    void CreateTrayMenu();
    void CreateSkinAdapter();
    void UseGlobalSkin();
    void HookCaptionStrip();
    void EndDrag();
    // Keeps the caption strip and the buttons at their distance from the right edge.
    void LayOutCaptionBar();
    void PlaceInWorkArea();
    // Loads the home page again after a failed top-level navigation: when the window shows, and
    // every minute while it is visible.
    void RetryFailedHomePage();

    // The caption bar's positions as designed, for DesignClientWidth.
    int FCaptionDesignWidth = 0;
    int FOptionDesignLeft = 0;
    int FMinimizeDesignLeft = 0;
    int FCloseDesignLeft = 0;
    bool FCaptionBarKnown = false;
    TComPtr<THomePageWatch> FHomePageWatch;
    TTimer* FHomeRetryTimer = nullptr;
};

extern TfmLirraClient* fmLirraClient;
