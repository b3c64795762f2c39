/*
 * Skins push buttons, check boxes, radio buttons, edits, group boxes and panels. Each class checks
 * in CanPaintSkin that the active skin has its picture, and draws that picture in PaintSkin, which
 * the base Dispatch calls on paint or erase. The Dispatch overrides pass button-like messages on
 * and repaint after them, mark the control hot on mouse moves, and give edits their frame and
 * colours.
 */
#include "StdSubclasses.h"

#include "Control.h"
#include "Reflection.h"
#include "SkinAdapter.h"
#include "SkinData.h"
#include "SkinDrawing.h"

namespace {
const char* const PanelElement = "panel";
const char* const LabelElement = "stdlabel";
const char* const EditElement = "memo";
const int MarkGap = 4;
const int FocusInset = 3;
const int GroupCaptionIndent = 8;

RECT ClientRect(HWND window)
{
    RECT rect;
    GetClientRect(window, &rect);
    return rect;
}

// Messages after which a button-like control has drawn itself in its own look.
bool RedrawsItself(UINT message)
{
    switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        return true;
    default:
        return false;
    }
}
} // namespace

void TskButtonSubclass::AttachControl(TControl* control)
{
    TskSubclass::AttachControl(control);
    if (Adapter().ButtonUseSkinSize() && Skin() != nullptr)
        FitToPicture(*control, *Skin(), Adapter().ButtonSkinDataName());
}

bool TskButtonSubclass::CanPaintSkin() const
{
    return Skin() != nullptr && Skin()->Picture(Adapter().ButtonSkinDataName()) != nullptr;
}

void TskButtonSubclass::PaintSkin(HDC dc)
{
    // BST_PUSHED is set while the button is held down.
    const bool pressed = (SendMessageA(Window(), BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
    DrawFace(Window(), dc, *Skin(), Adapter().ButtonSkinDataName(), StateArea(Enabled(), pressed, Hot()));
    if (Focused()) {
        RECT cue = ClientRect(Window());
        // Example: a 100 by 30 client area gives the cue {3, 3, 97, 27}.
        InflateRect(&cue, -FocusInset, -FocusInset);
        DrawFocusRect(dc, &cue);
    }
}

void TskButtonSubclass::Dispatch(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    // WM_MOUSEMOVE calls MouseMoved without marking the message handled, so the move still reaches
    // the control's procedure.
    if (message == WM_COMMAND || RedrawsItself(message))
        PassAndRepaint(message, wParam, lParam, result);
    else if (message == WM_MOUSEMOVE)
        MouseMoved();
    else
        TskSubclass::Dispatch(message, wParam, lParam, result);
}

bool TskCheckMarkSubclass::CanPaintSkin() const
{
    return Skin() != nullptr && Skin()->Picture(MarkElement()) != nullptr;
}

void TskCheckMarkSubclass::PaintSkin(HDC dc)
{
    const RECT rect = ClientRect(Window());
    FillParentBackground(Window(), dc, rect);
    const SIZE mark = PictureSize(*Skin(), MarkElement());
    // Centres the mark vertically: a client 20 pixels high and a mark 13 pixels high give top 3
    // and markRect {0, 3, 13, 16}.
    const int top = (rect.bottom - mark.cy) / 2;
    const RECT markRect = {0, top, mark.cx, top + mark.cy};
    const LRESULT state = SendMessageA(Window(), BM_GETSTATE, 0, 0);
    const std::string area = StateArea(Enabled(), (state & BST_PUSHED) != 0, Hot());
    const bool checked = (state & BST_CHECKED) != 0;
    // A checked control uses the picture's area with "checked." before the state name, such as
    // "checked.hot".
    Skin()->DrawElement(dc, markRect, MarkElement(), checked ? "checked." + area : area);
    RECT textRect = rect;
    textRect.left = mark.cx + MarkGap;
    DrawWindowText(Window(), dc, WindowText(Window()), textRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE,
                   ElementTextColor(*Skin(), MarkElement(), Enabled()));
    if (Focused()) {
        RECT cue = textRect;
        cue.left -= 1;
        DrawFocusRect(dc, &cue);
    }
}

void TskCheckMarkSubclass::Dispatch(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    // BM_SETCHECK changes the mark without any input, so it also repaints; mouse moves go on
    // unhandled, as they do for buttons.
    if (message == BM_SETCHECK || RedrawsItself(message))
        PassAndRepaint(message, wParam, lParam, result);
    else if (message == WM_MOUSEMOVE)
        MouseMoved();
    else
        TskSubclass::Dispatch(message, wParam, lParam, result);
}

TskEditSubclass::TskEditSubclass(TskSkinManager& manager) : TskSubclass(manager)
{
    // An edit is never painted on WM_PAINT or erase; its frame is drawn after WM_NCPAINT and on
    // the paint request.
    FPaintOnPaint = false;
    FPaintOnErase = false;
}

bool TskEditSubclass::CanPaintSkin() const
{
    // Without the client edge there is no frame to draw over.
    return Skin() != nullptr && Skin()->Picture(EditElement) != nullptr && HasClientEdge();
}

void TskEditSubclass::PaintSkin(HDC dc)
{
    // Only the edge: the edit's own text stays as it drew it.
    DrawWindowEdge(Window(), dc, *Skin(), EditElement, StateArea(Enabled(), false, Hot() || Focused()));
}

void TskEditSubclass::PaintFrame()
{
    // The window DC's origin is the window's top-left corner, which matches the window coordinates
    // PaintSkin draws in.
    const HDC dc = GetWindowDC(Window());
    PaintSkin(dc);
    ReleaseDC(Window(), dc);
}

void TskEditSubclass::Dispatch(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_NCPAINT) {
        // The control draws its own frame first, and the skin is drawn over it.
        result = CallPrevious(message, wParam, lParam);
        Handled = true;
        if (CanPaintSkin())
            PaintFrame();
    } else if (message == ReflectedMessage(WM_CTLCOLOREDIT) || message == ReflectedMessage(WM_CTLCOLORSTATIC)) {
        // Editable ones ask with the first, read-only and disabled ones with the second.
        if (Skin() != nullptr && Skin()->Picture(EditElement) != nullptr) {
            // wParam is the edit's DC; the answer is the brush for its background, which FBrush
            // keeps between requests.
            result = reinterpret_cast<LRESULT>(
                FieldColours(reinterpret_cast<HDC>(wParam), *Skin(), EditElement, Enabled(), FBrush));
            Handled = true;
        }
    } else if (message == WM_SKINPAINTREQUEST && lParam == SkinPaintRequestKey) {
        // With a zero DC nothing is painted, but the answer is still the key.
        if (wParam != 0 && CanPaintSkin())
            PaintSkin(reinterpret_cast<HDC>(wParam));
        result = SkinPaintRequestKey;
        Handled = true;
    } else {
        TskSubclass::Dispatch(message, wParam, lParam, result);
    }
}

bool TskGroupBoxSubclass::CanPaintSkin() const
{
    return Skin() != nullptr && Skin()->Picture(PanelElement) != nullptr;
}

void TskGroupBoxSubclass::PaintSkin(HDC dc)
{
    const RECT rect = ClientRect(Window());
    FillParentBackground(Window(), dc, rect);
    const std::string caption = WindowText(Window());
    RECT measure = rect;
    const auto font = reinterpret_cast<HFONT>(SendMessageA(Window(), WM_GETFONT, 0, 0));
    const HGDIOBJ oldFont = font != nullptr ? SelectObject(dc, font) : nullptr;
    // Measured in the control's font; an empty caption is measured as one blank, so the height is
    // still one line.
    DrawTextA(dc, caption.empty() ? " " : caption.c_str(), -1, &measure, DT_CALCRECT | DT_SINGLELINE);
    if (oldFont != nullptr)
        SelectObject(dc, oldFont);
    const int textHeight = measure.bottom - measure.top;
    RECT frame = rect;
    frame.top = textHeight / 2;
    Skin()->DrawElement(dc, frame, PanelElement, StateArea(Enabled(), false, false));
    if (caption.empty())
        return;
    // Example: a caption 50 pixels wide and 16 high gives {8, 0, 62, 16}, which is 4 pixels wider
    // than the text.
    RECT captionRect = {GroupCaptionIndent, 0, GroupCaptionIndent + measure.right - measure.left + 4, textHeight};
    // Refilling with the parent's background hides the frame's top edge behind the caption.
    FillParentBackground(Window(), dc, captionRect);
    DrawWindowText(Window(), dc, caption, captionRect, DT_CENTER | DT_SINGLELINE,
                   ElementTextColor(*Skin(), LabelElement, Enabled()));
}

TskPanelSubclass::TskPanelSubclass(TskSkinManager& manager) : TskSubclass(manager)
{
    // Panels paint on erase as well as on WM_PAINT.
    FPaintOnErase = true;
}

bool TskPanelSubclass::CanPaintSkin() const
{
    return Skin() != nullptr && Skin()->Picture(PanelElement) != nullptr;
}

void TskPanelSubclass::PaintSkin(HDC dc)
{
    DrawFace(Window(), dc, *Skin(), PanelElement, StateArea(Enabled(), false, false));
}
