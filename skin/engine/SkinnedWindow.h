#pragma once
// What every skinned control shares: a window of the engine's own class whose messages reach
// the control through a subclass, flicker-free painting through an off-screen bitmap, the
// skin data and element it draws from, its cursor and its mouse events.

#include <windows.h>

#include <functional>
#include <string>

#include "Component.h"
#include "Designable.h"
#include "SkinData.h"

enum TMouseButton { mbLeft, mbRight, mbMiddle };
// Client coordinates of the control.
using TMouseEvent = std::function<void(TComponent* Sender, TMouseButton Button, int X, int Y)>;

enum TCursor { crDefault, crHandPoint, crSizeAll };

// The skin data a design's "SkinData" property names; raises EReadError for anything else.
TSkinData* DesignSkinData(const TDesignProperty& property, const TDesignContext& context);

// Registers a window class of the engine with procedure, unless it is registered already.
void RegisterSkinWindowClass(const char* name, WNDPROC procedure);
// The window class of skinned controls, registered on first use.
const char* SkinControlClassName();

class TSkinnedWindow {
public:
    TSkinnedWindow(TComponent* self, std::string element);
    virtual ~TSkinnedWindow();
    TSkinnedWindow(const TSkinnedWindow&) = delete;
    TSkinnedWindow& operator=(const TSkinnedWindow&) = delete;

    TSkinData* SkinData() const { return FSkin.Get(); }
    void SetSkinData(TSkinData* skin) { FSkin.Set(skin); }
    const std::string& SkinElement() const { return FElement; }
    void SetSkinElement(const std::string& element);
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor cursor) { FCursor = cursor; }

    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseMove;
    TMouseEvent OnMouseUp;

protected:
    // Sets SkinData, SkinElement or Cursor from a design; false for any other property.
    bool SetSkinDesignProperty(const TDesignProperty& property, const TDesignContext& context);
    void AttachWindow(HWND window);
    void DetachWindow();
    HWND SkinnedHandle() const { return FWindow; }
    void Repaint() const;

    // Draws the whole control into dc; client is its client rectangle.
    virtual void Paint(HDC dc, const RECT& client) = 0;
    // A message the shared handling leaves; answers handled = false to pass it on.
    virtual LRESULT SkinMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);

private:
    static LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                         DWORD_PTR data);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void PaintBuffered(HDC dc, const RECT& client);
    void RaiseMouse(const TMouseEvent& event, TMouseButton button, LPARAM lParam);

    TComponent* FSelf;
    TSkinLink FSkin;
    std::string FElement;
    TCursor FCursor = crDefault;
    HWND FWindow = nullptr;
};
