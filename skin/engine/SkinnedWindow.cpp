/*
 * Implements the part every skinned control shares. AttachWindow subclasses a window and stores
 * the object itself as reference data, so each message goes through SubclassProc to HandleMessage.
 * HandleMessage paints, sets the cursor and raises mouse events, then passes what is left to the
 * virtual SkinMessage and after that to DefSubclassProc. Painting goes through an off-screen
 * bitmap when one can be made and straight to the window otherwise. Repaint does nothing until a
 * window is attached, and both WM_NCDESTROY and the destructor remove the subclass again.
 */
#include "SkinnedWindow.h"

#include <commctrl.h>
#include <windowsx.h>

#include "Application.h"

namespace {
// Marks this engine's subclass on a window; AttachWindow and DetachWindow must pass the same value
// together with SubclassProc.
constexpr UINT_PTR SkinSubclassId = 0x534B;

// crDefault and any value not listed fall back to the arrow.
LPCSTR CursorResource(TCursor cursor)
{
    switch (cursor) {
    case crHandPoint:
        return IDC_HAND;
    case crSizeAll:
        return IDC_SIZEALL;
    default:
        return IDC_ARROW;
    }
}
} // namespace

TSkinData* DesignSkinData(const TDesignProperty& property, const TDesignContext& context)
{
    // The design names a component; a component of any other type makes the cast give null, which
    // becomes an EReadError quoting the property's text.
    auto* skin = dynamic_cast<TSkinData*>(&context.Component(DesignIdentifier(property)));
    if (skin == nullptr)
        throw EReadError(Format("%s is not skin data", property.Value.Text.c_str()));
    return skin;
}

void RegisterSkinWindowClass(const char* name, WNDPROC procedure)
{
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof(windowClass);
    // A class already registered is left as it is, so the procedure given by the first call for a
    // name is the one that stays.
    if (GetClassInfoExA(instance, name, &windowClass))
        return;
    // CS_DBLCLKS lets windows of the class receive double-click messages.
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.lpszClassName = name;
    RegisterClassExA(&windowClass);
}

const char* SkinControlClassName()
{
    static const char* const name = "VokaroSkinControl";
    // DefWindowProcA is the class procedure: a control's own behaviour comes only from the
    // subclass that AttachWindow installs.
    RegisterSkinWindowClass(name, DefWindowProcA);
    return name;
}

// The callback given to the skin link only repaints, and Repaint does nothing while no window is
// attached.
TSkinnedWindow::TSkinnedWindow(TComponent* self, std::string element)
    : FSelf(self), FSkin([this](TSkinData*) { Repaint(); }), FElement(std::move(element))
{
}

TSkinnedWindow::~TSkinnedWindow()
{
    // Removing the subclass here stops later messages from reaching this object through the stale
    // reference data.
    DetachWindow();
}

void TSkinnedWindow::SetSkinElement(const std::string& element)
{
    FElement = element;
    Repaint();
}

bool TSkinnedWindow::SetSkinDesignProperty(const TDesignProperty& property, const TDesignContext& context)
{
    if (property.Name == "SkinData") {
        SetSkinData(DesignSkinData(property, context));
    } else if (property.Name == "SkinElement") {
        SetSkinElement(DesignString(property));
    } else if (property.Name == "Cursor") {
        // The names are listed in the order of TCursor, so the index DesignEnum returns is cast
        // straight to the enum.
        SetCursor(static_cast<TCursor>(DesignEnum(property, {"crDefault", "crHandPoint", "crSizeAll"})));
    } else {
        return false;
    }
    return true;
}

void TSkinnedWindow::AttachWindow(HWND window)
{
    FWindow = window;
    // The object's address travels as the subclass reference data and SubclassProc casts it back,
    // so the object must not move while it is attached.
    SetWindowSubclass(window, SubclassProc, SkinSubclassId, reinterpret_cast<DWORD_PTR>(this));
}

void TSkinnedWindow::DetachWindow()
{
    // FWindow is cleared after the removal, so a second call, or a call before any attach, does
    // nothing.
    if (FWindow != nullptr)
        RemoveWindowSubclass(FWindow, SubclassProc, SkinSubclassId);
    FWindow = nullptr;
}

void TSkinnedWindow::Repaint() const
{
    // FALSE leaves the background unerased; WM_ERASEBKGND is swallowed anyway and Paint draws the
    // whole control.
    if (FWindow != nullptr)
        InvalidateRect(FWindow, nullptr, FALSE);
}

LRESULT TSkinnedWindow::SkinMessage(UINT, WPARAM, LPARAM, bool& handled)
{
    handled = false;
    return 0;
}

LRESULT CALLBACK TSkinnedWindow::SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                              DWORD_PTR data)
{
    auto* skinned = reinterpret_cast<TSkinnedWindow*>(data);
    // An exception must not cross the window procedure into the system. It is reported through
    // Application when there is one, and the message then goes to the default procedure.
    try {
        return skinned->HandleMessage(message, wParam, lParam);
    } catch (...) {
        if (Application != nullptr)
            Application->HandleException();
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

LRESULT TSkinnedWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND:
        // Nonzero claims the background is erased, which avoids a flash before Paint covers it.
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(FWindow, &paint);
        RECT client;
        GetClientRect(FWindow, &client);
        // The whole client rectangle is redrawn, not just the invalid part in paint.
        PaintBuffered(dc, client);
        EndPaint(FWindow, &paint);
        return 0;
    }
    case WM_PRINTCLIENT: {
        RECT client;
        GetClientRect(FWindow, &client);
        // WM_PRINTCLIENT supplies its own device context in wParam and needs no BeginPaint, so
        // Paint draws into it directly, without the buffer.
        Paint(reinterpret_cast<HDC>(wParam), client);
        return 0;
    }
    case WM_SETCURSOR:
        // Only the client area gets the control's cursor. Other hit-test codes break out to
        // SkinMessage and the default handling, so borders keep the system's cursors.
        if (LOWORD(lParam) == HTCLIENT) {
            ::SetCursor(LoadCursorA(nullptr, CursorResource(FCursor)));
            return TRUE;
        }
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        // The mouse cases break rather than return, so after the event the message still goes on
        // to SkinMessage and the default handling.
        RaiseMouse(OnMouseDown, message == WM_LBUTTONDOWN ? mbLeft : message == WM_RBUTTONDOWN ? mbRight : mbMiddle,
                   lParam);
        break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        RaiseMouse(OnMouseUp, message == WM_LBUTTONUP ? mbLeft : message == WM_RBUTTONUP ? mbRight : mbMiddle, lParam);
        break;
    case WM_MOUSEMOVE:
        // Moves report mbLeft whatever buttons are down.
        RaiseMouse(OnMouseMove, mbLeft, lParam);
        break;
    case WM_NCDESTROY: {
        // FWindow is copied first because DetachWindow clears it, and the default procedure still
        // needs the handle for this last message.
        const HWND window = FWindow;
        DetachWindow();
        return DefSubclassProc(window, message, wParam, lParam);
    }
    default:
        break;
    }
    // handled starts true, so an override that never sets it counts as handling the message; the
    // base SkinMessage sets it to false.
    bool handled = true;
    const LRESULT result = SkinMessage(message, wParam, lParam, handled);
    return handled ? result : DefSubclassProc(FWindow, message, wParam, lParam);
}

void TSkinnedWindow::PaintBuffered(HDC dc, const RECT& client)
{
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    HDC memory = CreateCompatibleDC(dc);
    // If the memory context or the bitmap cannot be made, painting falls back to drawing straight
    // on dc, without the buffer.
    HBITMAP buffer = memory != nullptr ? CreateCompatibleBitmap(dc, width, height) : nullptr;
    if (buffer == nullptr) {
        if (memory != nullptr)
            DeleteDC(memory);
        Paint(dc, client);
        return;
    }
    HGDIOBJ old = SelectObject(memory, buffer);
    Paint(memory, client);
    // Copying at 0,0 with the client size matches the window because the left and top of a client
    // rectangle are zero.
    BitBlt(dc, 0, 0, width, height, memory, 0, 0, SRCCOPY);
    // The old bitmap must be selected back before the buffer can be deleted.
    SelectObject(memory, old);
    DeleteObject(buffer);
    DeleteDC(memory);
}

void TSkinnedWindow::RaiseMouse(const TMouseEvent& event, TMouseButton button, LPARAM lParam)
{
    // An unassigned handler is skipped. GET_X_LPARAM and GET_Y_LPARAM keep the sign, so points
    // left of or above the control come through as negative numbers.
    if (event)
        event(FSelf, button, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
}
