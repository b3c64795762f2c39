#pragma once
// The skin form: skins the form it is placed on. It paints the form's background from a skin
// element ("form" unless set otherwise), moves the form when the user drags its background
// (DraggAble), snaps it and the edges the user resizes to the edges of the monitor's work area
// (Magnetic, within MagneticSize pixels), lets the user resize the form at its edges (Sizeable), sets the
// form's border icons and window state. A form with a caption gets its frame, caption and
// border icons drawn from the skin (SkinFrame.h); a borderless form gets none: its client
// area is the whole window.
//
// It rides on a hidden child window of the form, so it hooks the form's window exactly while
// that window exists, however the form is built.

#include <windows.h>

#include <string>

#include "Control.h"
#include "SkinData.h"
#include "SkinFrame.h"

class TForm;
class TSkinTrayIcon;

enum TBorderIcon { biSystemMenu = 1, biMinimize = 2, biMaximize = 4 };
enum TWindowState { wsNormal, wsMinimized, wsMaximized };

// How near an edge of a sizeable borderless form the cursor resizes it.
constexpr int SizeGripWidth = 4;

class TSkinForm : public TControl {
    VOKARO_CLASS_NAME(TSkinForm)
public:
    // owner is the form to skin.
    explicit TSkinForm(TComponent* owner);
    ~TSkinForm() override;

    TSkinData* SkinData() const { return FSkin.Get(); }
    void SetSkinData(TSkinData* skin) { FSkin.Set(skin); }
    const std::string& SkinElement() const { return FElement; }
    void SetSkinElement(const std::string& element);

    bool DraggAble() const { return FDraggAble; }
    void SetDraggAble(bool draggable) { FDraggAble = draggable; }
    bool Magnetic() const { return FMagnetic; }
    void SetMagnetic(bool magnetic) { FMagnetic = magnetic; }
    int MagneticSize() const { return FMagneticSize; }
    void SetMagneticSize(int size) { FMagneticSize = size < 0 ? 0 : size; }
    bool Sizeable() const { return FSizeable; }
    void SetSizeable(bool sizeable);
    // A combination of TBorderIcon values.
    int BorderIcons() const { return FBorderIcons; }
    void SetBorderIcons(int icons);
    TWindowState WindowState() const;
    void SetWindowState(TWindowState state);
    TSkinTrayIcon* TrayIcon() const { return FTrayIcon; }
    void SetTrayIcon(TSkinTrayIcon* trayIcon) { FTrayIcon = trayIcon; }

    // True between a press on the form's background and the release.
    bool Dragging() const { return FDragging; }

    void SetDesignProperty(const TDesignProperty& property, const TDesignContext& context) override;

protected:
    const char* WindowClass() const override { return "STATIC"; }
    DWORD WindowStyle() const override { return 0; }
    void HandleCreated() override;
    void HandleDestroying() override;

private:
    static LRESULT CALLBACK FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                     DWORD_PTR data);
    LRESULT FormMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void ApplyStyle();
    bool PaintBackground(HDC dc);
    LRESULT HitTest(LRESULT platformAnswer, LPARAM lParam) const;
    // The frame of a form with a caption.
    LRESULT FrameMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    void PaintFrame();
    SIZE WindowSize() const;
    // While a border icon is held down: whether the cursor is over it.
    void TrackIcon(LPARAM clientPoint);
    void ReleaseIcon(bool activate);
    void Snap(WINDOWPOS& position) const;
    void SnapSizing(WPARAM edge, RECT& window) const;
    // The work area of the monitor nearest to rect.
    bool WorkAreaNear(const RECT& rect, RECT& workArea) const;
    void FollowCursor();

    TSkinLink FSkin;
    std::string FElement = "form";
    HWND FForm = nullptr;
    bool FDraggAble = false;
    bool FMagnetic = false;
    int FMagneticSize = 10;
    bool FSizeable = false;
    int FBorderIcons = biSystemMenu | biMinimize | biMaximize;
    TSkinTrayIcon* FTrayIcon = nullptr;
    bool FDragging = false;
    POINT FDragOffset = {0, 0};
    TSkinFrame FFrame;
    TSkinFrame::TState FFrameState;
    // The border icon the left button went down on, or HTNOWHERE.
    LRESULT FHeldIcon = HTNOWHERE;
};
