#pragma once
// A subclass object: the skinned behaviour of one hooked control. The skin manager routes the
// control's messages to it before the control's own procedure; what it leaves unhandled goes on
// to that procedure.

#include <windows.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

class TControl;
class TSkinData;
class TskSkinAdapter;
class TskSkinManager;

// The states a subclass tracks by name ("mouseincontrol", "focused", "pressed", "lbtndown"),
// stored as "true" or "false"; a bag holds at most MaxStates names.
class TskStateBag {
public:
    static constexpr size_t MaxStates = 31;

    bool Get(const std::string& name) const;
    void Set(const std::string& name, bool value);

private:
    std::vector<std::pair<std::string, std::string>> FItems;
};

class TskSubclass {
public:
    explicit TskSubclass(TskSkinManager& manager) : FManager(manager) {}
    virtual ~TskSubclass() = default;
    TskSubclass(const TskSubclass&) = delete;
    TskSubclass& operator=(const TskSubclass&) = delete;

    virtual const char* ClassName() const = 0;
    // The window has the sunken client edge.
    virtual bool HasClientEdge() const;
    virtual void AttachControl(TControl* control);
    virtual void AttachWindow(HWND window);
    // Draws the control from the skin on dc, in client coordinates.
    virtual void PaintSkin(HDC dc) = 0;
    // The control moved or changed size.
    virtual void Reposition() {}
    // The skin changed.
    virtual void Refresh() { Repaint(); }
    // Repaints the frame and the client area now.
    virtual void Repaint();

    // Handles one routed message. Handled tells the manager not to pass it on; result is then
    // the window's answer.
    virtual void Dispatch(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

    HWND Window() const { return FWindow; }
    TControl* Control() const { return FControl; }
    // The window went away: nothing is drawn or passed on any more.
    void Detach() { FDetached = true; }
    bool Detached() const { return FDetached; }

    TskStateBag States;
    bool Handled = false;

protected:
    // The next procedure in the window's chain.
    LRESULT CallPrevious(UINT message, WPARAM wParam, LPARAM lParam) const;
    // Passes a message on, then repaints: for messages after which the control draws itself.
    void PassAndRepaint(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // The cursor moved over the control: it is hot from now on.
    void MouseMoved();
    // The skin to draw from, or null while skinning is off.
    const TSkinData* Skin() const;
    const TskSkinAdapter& Adapter() const;
    // Whether the skin has this kind's picture; without it the control keeps its own look.
    virtual bool CanPaintSkin() const = 0;
    bool Hot() const { return States.Get("mouseincontrol"); }
    bool Focused() const { return States.Get("focused"); }
    bool Enabled() const { return IsWindowEnabled(FWindow) != FALSE; }

    bool FPaintOnPaint = true;
    bool FPaintOnErase = false;
    bool FPaintBuffered = true;

private:
    void Paint(HDC given);

    TskSkinManager& FManager;
    HWND FWindow = nullptr;
    TControl* FControl = nullptr;
    bool FDetached = false;
};

// A registered subclass class: its name and how to make one.
struct TskSubclassClass {
    const char* Name;
    std::unique_ptr<TskSubclass> (*Create)(TskSkinManager& manager);
};

template <class T>
std::unique_ptr<TskSubclass> CreateSubclass(TskSkinManager& manager)
{
    return std::make_unique<T>(manager);
}
