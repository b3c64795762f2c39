#pragma once
// The About box: the program's name, the version of the running file and the site's address,
// which opens when clicked. Created once and kept.

#include "ClientLabel.h"
#include "ExtControls.h"
#include "Form.h"

class TfmAbout : public TForm {
    VOKARO_CLASS_NAME(TfmAbout)
public:
    explicit TfmAbout(TComponent* owner);
    ~TfmAbout() override;

    // Fills the box and shows it modally, centred on owner's window (or on the work area when
    // that is hidden); a box that is open already only comes forward.
    void ShowAbout(HWND owner);
    void ShowVersion();
    void lbUrlClick(TComponent* Sender);

    TClientLabel* lbProgramName = nullptr;
    TClientLabel* lbVersion = nullptr;
    TClientLabel* lbUrl = nullptr;
    TBevel* sBevel1 = nullptr;
    TButton* btnOk = nullptr;

protected:
    void ReadDesign() override;
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void CentreOn(HWND owner);
};

extern TfmAbout* fmAbout;
