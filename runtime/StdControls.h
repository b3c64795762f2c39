#pragma once
// The standard controls: label, button, edit and memo over the platform's STATIC, BUTTON and
// EDIT window classes.

#include <string>
#include <vector>

#include "Control.h"
#include "ModalResult.h"

class TLabel : public TControl {
    VOKARO_CLASS_NAME(TLabel)
public:
    explicit TLabel(TComponent* owner);

    // A label that sizes itself takes the height of its text; without word wrap its width too.
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool autoSize);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool wordWrap);

    void SetDesignProperty(const TDesignProperty& property, const TDesignContext& context) override;

protected:
    const char* WindowClass() const override { return "STATIC"; }
    DWORD WindowStyle() const override;
    void AdjustSize() override;

private:
    bool FAutoSize = true;
    bool FWordWrap = false;
};

class TButton : public TControl {
    VOKARO_CLASS_NAME(TButton)
public:
    explicit TButton(TComponent* owner);

    // The button that Enter presses.
    bool Default() const { return FDefault; }
    void SetDefault(bool isDefault);
    // The button that Escape presses.
    bool Cancel() const { return FCancel; }
    void SetCancel(bool cancel) { FCancel = cancel; }
    // Given to the form when the button is clicked, which ends a modal show.
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult result) { FModalResult = result; }

    void Click() override;
    void SetDesignProperty(const TDesignProperty& property, const TDesignContext& context) override;

protected:
    const char* WindowClass() const override { return "BUTTON"; }
    DWORD WindowStyle() const override;
    void CommandNotify(WORD code) override;

private:
    bool FDefault = false;
    bool FCancel = false;
    TModalResult FModalResult = mrNone;
};

// What edit and memo share: read-only state and the change event.
class TCustomEdit : public TControl {
public:
    explicit TCustomEdit(TComponent* owner);

    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool readOnly);

    TNotifyEvent OnChange;

    void SetDesignProperty(const TDesignProperty& property, const TDesignContext& context) override;

protected:
    const char* WindowClass() const override { return "EDIT"; }
    DWORD WindowExStyle() const override { return FBorder ? WS_EX_CLIENTEDGE : 0; }
    void CommandNotify(WORD code) override;

    bool FBorder = true;

private:
    bool FReadOnly = false;
};

class TEdit : public TCustomEdit {
    VOKARO_CLASS_NAME(TEdit)
public:
    using TCustomEdit::TCustomEdit;

    // Shown for each typed character; '\0' shows the text itself.
    char PasswordChar() const { return FPasswordChar; }
    void SetPasswordChar(char passwordChar);

    void SetDesignProperty(const TDesignProperty& property, const TDesignContext& context) override;

protected:
    DWORD WindowStyle() const override;

private:
    char FPasswordChar = '\0';
};

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

class TMemo : public TCustomEdit {
    VOKARO_CLASS_NAME(TMemo)
public:
    explicit TMemo(TComponent* owner);

    // The text as lines, split at line breaks.
    std::vector<std::string> Lines() const;
    void SetLines(const std::vector<std::string>& lines);
    void SetScrollBars(TScrollStyle scrollBars);
    void SetWordWrap(bool wordWrap);

    void SetDesignProperty(const TDesignProperty& property, const TDesignContext& context) override;

protected:
    DWORD WindowStyle() const override;

private:
    TScrollStyle FScrollBars = ssNone;
    bool FWordWrap = true;
};
