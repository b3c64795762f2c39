/*
 * Implements the label, button, edit and memo controls over the platform's STATIC, BUTTON and EDIT
 * classes, mapping their properties onto window styles. Properties that only a creation style can
 * carry (word wrap, scroll bars, border) recreate the window so that WindowStyle is read again.
 * Those the platform can change live (default button, read-only, password character) send a
 * message when a window exists and are otherwise picked up at creation. Each SetDesignProperty
 * handles its own property names and passes the rest to its base class.
 */
#include "StdControls.h"

#include "Form.h"
#include "GdiObject.h"

namespace {
// The index DesignEnum gives back is cast straight to TModalResult, so this order must follow that
// enum's values.
const std::vector<const char*> ModalResultNames = {"mrNone",  "mrOk", "mrCancel", "mrAbort", "mrRetry",
                                                   "mrIgnore", "mrYes", "mrNo",   "mrClose"};
} // namespace

TLabel::TLabel(TComponent* owner) : TControl(owner)
{
    SetBounds(0, 0, 65, 13);
}

DWORD TLabel::WindowStyle() const
{
    // SS_LEFT wraps the text; SS_LEFTNOWORDWRAP keeps each line on one row and clips it.
    return FWordWrap ? SS_LEFT : SS_LEFTNOWORDWRAP;
}

void TLabel::SetAutoSize(bool autoSize)
{
    FAutoSize = autoSize;
    AdjustSize();
}

void TLabel::SetWordWrap(bool wordWrap)
{
    FWordWrap = wordWrap;
    // The style only takes effect at creation, hence the new window; the size rule changes too, so
    // the label is measured again.
    RecreateHandle();
    AdjustSize();
}

void TLabel::AdjustSize()
{
    // With AutoSize off, the label keeps whatever bounds it was given.
    if (!FAutoSize)
        return;
    // An empty label keeps the height of one line.
    const std::string text = Text().empty() ? std::string(" ") : Text();
    const TScopedFont font = MeasureFont();
    const TScopedScreenDC screen(GetDC(nullptr));
    const HGDIOBJ previous = SelectObject(screen.Get(), font.Get());
    // With wrap the width is fixed and DT_CALCRECT only sets the bottom; a width of 0 lets it set
    // right to the width of the text as well.
    RECT rect = {0, 0, FWordWrap ? Width() : 0, 0};
    DrawTextA(screen.Get(), text.c_str(), static_cast<int>(text.size()), &rect,
              DT_CALCRECT | DT_EXPANDTABS | (FWordWrap ? DT_WORDBREAK : 0));
    // The screen DC gets its own font back before it is released.
    SelectObject(screen.Get(), previous);
    SetBounds(Left(), Top(), FWordWrap ? Width() : rect.right, rect.bottom);
}

void TLabel::SetDesignProperty(const TDesignProperty& property, const TDesignContext& context)
{
    if (property.Name == "AutoSize")
        SetAutoSize(DesignBoolean(property));
    else if (property.Name == "WordWrap")
        SetWordWrap(DesignBoolean(property));
    else
        TControl::SetDesignProperty(property, context);
}

TButton::TButton(TComponent* owner) : TControl(owner)
{
    SetTabStop(true);
}

DWORD TButton::WindowStyle() const
{
    return FDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
}

void TButton::SetDefault(bool isDefault)
{
    FDefault = isDefault;
    // BM_SETSTYLE with TRUE redraws at once; without a window, WindowStyle applies the choice at
    // creation.
    if (Handle() != nullptr)
        SendMessageA(Handle(), BM_SETSTYLE, WindowStyle(), TRUE);
}

void TButton::Click()
{
    TForm* form = Parent() != nullptr ? Parent()->ParentForm() : nullptr;
    // A button with mrNone leaves the form alone; otherwise the result is set before the base
    // Click runs.
    if (form != nullptr && FModalResult != mrNone)
        form->SetModalResult(FModalResult);
    TControl::Click();
}

void TButton::CommandNotify(WORD code)
{
    // A click sent to a disabled button (BM_CLICK does that) must not act.
    if (code == BN_CLICKED && Enabled())
        Click();
}

void TButton::SetDesignProperty(const TDesignProperty& property, const TDesignContext& context)
{
    if (property.Name == "Default")
        SetDefault(DesignBoolean(property));
    else if (property.Name == "Cancel")
        SetCancel(DesignBoolean(property));
    else if (property.Name == "ModalResult")
        SetModalResult(static_cast<TModalResult>(DesignEnum(property, ModalResultNames)));
    else
        TControl::SetDesignProperty(property, context);
}

TCustomEdit::TCustomEdit(TComponent* owner) : TControl(owner)
{
    SetTabStop(true);
    SetBounds(0, 0, 121, 21);
}

void TCustomEdit::SetReadOnly(bool readOnly)
{
    FReadOnly = readOnly;
    // The read-only field is kept even without a window, for WindowStyle at creation.
    if (Handle() != nullptr)
        SendMessageA(Handle(), EM_SETREADONLY, readOnly ? TRUE : FALSE, 0);
}

void TCustomEdit::CommandNotify(WORD code)
{
    if (code == EN_CHANGE && OnChange)
        OnChange(this);
}

void TCustomEdit::SetDesignProperty(const TDesignProperty& property, const TDesignContext& context)
{
    if (property.Name == "ReadOnly") {
        SetReadOnly(DesignBoolean(property));
    } else if (property.Name == "BorderStyle") {
        // bsSingle (index 1) gives the client edge and bsNone drops it; the extended style is
        // applied only at creation, so the window is recreated.
        FBorder = DesignEnum(property, {"bsNone", "bsSingle"}) == 1;
        RecreateHandle();
    } else if (property.Name == "OnChange") {
        SetDesignEvent(OnChange, property, context);
    } else {
        TControl::SetDesignProperty(property, context);
    }
}

DWORD TEdit::WindowStyle() const
{
    return ES_AUTOHSCROLL | (ReadOnly() ? ES_READONLY : 0) | (FPasswordChar != '\0' ? ES_PASSWORD : 0);
}

void TEdit::SetPasswordChar(char passwordChar)
{
    FPasswordChar = passwordChar;
    if (Handle() != nullptr) {
        // Cast through unsigned char so characters above 127 do not become a negative WPARAM; '\0'
        // turns masking off.
        SendMessageA(Handle(), EM_SETPASSWORDCHAR, static_cast<unsigned char>(passwordChar), 0);
        InvalidateRect(Handle(), nullptr, TRUE);
    }
}

void TEdit::SetDesignProperty(const TDesignProperty& property, const TDesignContext& context)
{
    if (property.Name == "PasswordChar") {
        const std::string& text = DesignString(property);
        // Exactly one character is required, so an empty string is refused rather than read as
        // '\0'.
        if (text.size() != 1)
            throw EReadError("Property PasswordChar expects one character");
        SetPasswordChar(text[0]);
    } else {
        TCustomEdit::SetDesignProperty(property, context);
    }
}

TMemo::TMemo(TComponent* owner) : TCustomEdit(owner)
{
    SetBounds(0, 0, 185, 89);
}

DWORD TMemo::WindowStyle() const
{
    // Without wrap, ES_AUTOHSCROLL keeps each line on one row; with wrap it is left out so the
    // edit breaks lines at its width.
    return ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | (FWordWrap ? 0 : ES_AUTOHSCROLL)
           | (ReadOnly() ? ES_READONLY : 0) | (FScrollBars == ssVertical || FScrollBars == ssBoth ? WS_VSCROLL : 0)
           | (FScrollBars == ssHorizontal || FScrollBars == ssBoth ? WS_HSCROLL : 0);
}

std::vector<std::string> TMemo::Lines() const
{
    std::vector<std::string> lines;
    const std::string text = Text();
    size_t start = 0;
    // Each of CR, LF and CRLF ends a line. For example, "a\r\nb\nc\r" gives "a", "b" and "c": a
    // final break adds no empty line, "a\n\nb" keeps its empty middle line, and empty text gives
    // no lines.
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    return lines;
}

void TMemo::SetLines(const std::vector<std::string>& lines)
{
    std::string text;
    // Joined with CRLF and no trailing break, so Lines splits the result back into the same list.
    for (size_t i = 0; i < lines.size(); ++i)
        text += (i == 0 ? "" : "\r\n") + lines[i];
    SetText(text);
}

void TMemo::SetScrollBars(TScrollStyle scrollBars)
{
    FScrollBars = scrollBars;
    RecreateHandle();
}

void TMemo::SetWordWrap(bool wordWrap)
{
    FWordWrap = wordWrap;
    RecreateHandle();
}

void TMemo::SetDesignProperty(const TDesignProperty& property, const TDesignContext& context)
{
    if (property.Name == "Lines.Strings") {
        // The value must be a list; a single string is refused.
        if (property.Value.Kind != TDesignValueKind::List)
            throw EReadError("Property Lines.Strings expects a list of strings");
        SetLines(property.Value.Items);
    } else if (property.Name == "ScrollBars") {
        SetScrollBars(
            static_cast<TScrollStyle>(DesignEnum(property, {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"})));
    } else if (property.Name == "WordWrap") {
        SetWordWrap(DesignBoolean(property));
    } else {
        TCustomEdit::SetDesignProperty(property, context);
    }
}
