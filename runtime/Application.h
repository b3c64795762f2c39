#pragma once
// The application object: title, main form, the message loop and the general error report.
// While it exists, errors that reach a boundary (Boundary.h) are shown in its message box.

#include <string>

#include "Component.h"
#include "Form.h"

class TApplication : public TComponent {
    VOKARO_CLASS_NAME(TApplication)
public:
    explicit TApplication(TComponent* owner);
    ~TApplication() override;

    // Prepares the user-interface thread: COM in a single-threaded apartment.
    void Initialize();

    const std::string& Title() const { return FTitle; }
    void SetTitle(const std::string& title) { FTitle = title; }

    TForm* MainForm() const { return FMainForm; }
    // Creates the form owned by the application and its window; the first form created
    // becomes the main form.
    template <class T>
    T* CreateForm()
    {
        T* form = new T(this);
        if (FMainForm == nullptr)
            FMainForm = form;
        form->CreateHandle();
        return form;
    }

    // Offered every message before it is translated and dispatched; true keeps it from both.
    using TMessageFilter = bool (*)(MSG& message);
    void SetMessageFilter(TMessageFilter filter) { FMessageFilter = filter; }

    // Shows the main form and dispatches messages until Terminate.
    void Run();
    void Terminate();
    bool Terminated() const { return FTerminated; }

    // The general error report: the error's text in a message box captioned with the title.
    void ShowException(const std::string& message) const;

private:
    friend class TForm;

    std::string FTitle;
    TForm* FMainForm = nullptr;
    bool FTerminated = false;
    bool FComInitialized = false;
    TMessageFilter FMessageFilter = nullptr;
};

// The process's application object; null outside its lifetime.
extern TApplication* Application;
