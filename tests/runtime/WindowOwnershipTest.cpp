// Message windows, the handle owner and the order in which a form's window and object go.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Boundary.h"
#include "Form.h"
#include "GdiObject.h"
#include "Handle.h"
#include "MessageWindow.h"
#include "MessagePump.h"

namespace {
// A private message number; the WM_APP range has no system meaning.
const UINT WM_TEST = WM_APP + 7;

TEST(MessageWindow, IsBoundFromTheStartAndKeepsErrorsInside)
{
    std::vector<UINT> seen;
    std::vector<std::string> reports;
    // Exceptions that escape the window's handler go to this report instead of leaving the window
    // procedure.
    SetErrorReport([&](const std::string& message) { reports.push_back(message); });
    {
        TMessageWindow window([&](UINT message, WPARAM, LPARAM) {
            seen.push_back(message);
            if (message == WM_TEST)
                throw std::runtime_error("handler failed");
            return false;
        });
        ASSERT_TRUE(IsWindow(window.Handle()));
        EXPECT_EQ(GetParent(window.Handle()), nullptr);
        // The exception thrown for WM_TEST is caught inside and reported, and the message is
        // answered with 0.
        EXPECT_EQ(SendMessageA(window.Handle(), WM_TEST, 0, 0), 0);
        // Cleared so that only messages arriving during destruction, at the end of the scope,
        // could be recorded.
        seen.clear();
    }
    SetErrorReport(nullptr);
    // Messages of the window's own destruction no longer reach the object.
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(reports, std::vector<std::string>{"handler failed"});
}

TEST(MessageWindow, SeesItsCreationAndSurvivesBeingDestroyedFromOutside)
{
    std::vector<UINT> seen;
    auto window = std::make_unique<TMessageWindow>([&](UINT message, WPARAM, LPARAM) {
        seen.push_back(message);
        return false;
    });
    // The handler is bound before window creation returns, so even the first message, WM_NCCREATE,
    // reaches it, and WM_CREATE follows later.
    EXPECT_EQ(seen.front(), static_cast<UINT>(WM_NCCREATE));
    EXPECT_NE(std::find(seen.begin(), seen.end(), static_cast<UINT>(WM_CREATE)), seen.end());
    const HWND handle = window->Handle();
    DestroyWindow(handle);
    EXPECT_FALSE(IsWindow(handle));
    // Destroying the window directly clears the object's handle, so the reset afterwards does not
    // act on a dead handle.
    EXPECT_EQ(window->Handle(), nullptr);
    window.reset();
}

TEST(MessageWindow, AHandlerMayFreeItsWindow)
{
    std::unique_ptr<TMessageWindow> window;
    bool handled = false;
    window = std::make_unique<TMessageWindow>([&](UINT message, WPARAM, LPARAM) {
        if (message != WM_TEST)
            return false;
        handled = true;
        // Resetting the unique_ptr deletes the object while its own window procedure is running;
        // the handler returns without touching it again, and the window is gone afterwards.
        window.reset();
        return true;
    });
    const HWND handle = window->Handle();
    PostMessageA(handle, WM_TEST, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return handled; }));
    EXPECT_FALSE(IsWindow(handle));
}

TEST(ScopedOwner, OwnsOneHandleAndKeepsTheLastError)
{
    TScopedHandle event(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    ASSERT_TRUE(event.IsValid());
    const HANDLE raw = event.Get();
    // Moving hands the handle over and leaves the source empty.
    TScopedHandle moved(std::move(event));
    EXPECT_FALSE(event.IsValid());
    EXPECT_EQ(moved.Get(), raw);

    SetLastError(ERROR_FILE_NOT_FOUND);
    // Reset closes the handle but keeps the last error as it was, so a caller's error code
    // survives cleanup; the later GetHandleInformation failure shows the handle really was closed.
    moved.Reset();
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    DWORD flags = 0;
    EXPECT_FALSE(GetHandleInformation(raw, &flags));

    // Both INVALID_HANDLE_VALUE and null count as holding no handle.
    EXPECT_FALSE(TScopedHandle(INVALID_HANDLE_VALUE).IsValid());
    EXPECT_FALSE(TScopedHandle(nullptr).IsValid());

    TScopedGdiObject<HBRUSH> brush(CreateSolidBrush(RGB(1, 2, 3)));
    const HBRUSH rawBrush = brush.Get();
    // Move-assigning a new brush deletes the old one, so GetObjectType reports 0 for it.
    brush = TScopedGdiObject<HBRUSH>(CreateSolidBrush(RGB(4, 5, 6)));
    EXPECT_EQ(GetObjectType(rawBrush), 0u);
    EXPECT_EQ(GetObjectType(brush.Get()), static_cast<DWORD>(OBJ_BRUSH));
}

// Records what reaches its handlers, and what state its own members are in then.
class TOrderForm : public TForm {
    VOKARO_CLASS_NAME(TOrderForm)
public:
    // FState stays "whole" until the destructor runs, so each recorded event shows whether the
    // object was still intact when it arrived.
    TOrderForm(TComponent* owner, std::vector<std::string>& events) : TForm(owner), FEvents(events)
    {
        OnDestroy = [this](TComponent*) { FEvents.push_back("OnDestroy " + FState); };
        CreateHandle();
    }
    ~TOrderForm() override
    {
        FEvents.push_back("destructor");
        FState = "gone";
    }

protected:
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // WM_DESTROY is recorded before the base class handles it, so its place in the list marks
        // when the window itself is destroyed.
        if (message == WM_DESTROY)
            FEvents.push_back("WM_DESTROY " + FState);
        return TForm::WndProc(message, wParam, lParam);
    }

private:
    std::vector<std::string>& FEvents;
    std::string FState = "whole";
};

TEST(FormDestruction, TheWindowGoesBeforeTheDestructors)
{
    // The expected order when a form is freed through its owner or through Free: the window is
    // destroyed and OnDestroy runs while the object is whole, and only then does the destructor
    // run.
    const std::vector<std::string> whole = {"WM_DESTROY whole", "OnDestroy whole", "destructor"};
    {
        std::vector<std::string> events;
        auto* owner = new TComponent(nullptr);
        const HWND window = (new TOrderForm(owner, events))->Handle();
        delete owner;
        EXPECT_EQ(events, whole);
        EXPECT_FALSE(IsWindow(window));
    }
    {
        std::vector<std::string> events;
        auto* form = new TOrderForm(nullptr, events);
        const HWND window = form->Handle();
        TComponent::Free(form);
        EXPECT_EQ(events, whole);
        EXPECT_FALSE(IsWindow(window));
    }
    {
        // Destroyed without Free: the derived parts are gone before the window is, so no
        // handler runs for it at all.
        std::vector<std::string> events;
        HWND window = nullptr;
        {
            TOrderForm form(nullptr, events);
            window = form.Handle();
        }
        EXPECT_EQ(events, std::vector<std::string>{"destructor"});
        // The base part still destroys the window, even though nothing is recorded for it.
        EXPECT_FALSE(IsWindow(window));
    }
}

// A window procedure of no form that passes every message to the default one; it is put in front
// of the form's procedure below.
LRESULT CALLBACK PassOn(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

TEST(FormDestruction, FromHandleKnowsOnlyFormWindows)
{
    std::vector<std::string> events;
    TOrderForm form(nullptr, events);
    EXPECT_EQ(TForm::FromHandle(form.Handle()), &form);

    // A window of this process whose user data holds something else entirely.
    const HWND other = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(other, nullptr);
    // The user data points to a vector, not a form, so FromHandle must not identify form windows
    // by the user data alone.
    SetWindowLongPtrA(other, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&events));
    EXPECT_EQ(TForm::FromHandle(other), nullptr);
    DestroyWindow(other);

    // A form's window keeps its form while someone else's procedure sits in front of it.
    const auto previous = SetWindowLongPtrA(form.Handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PassOn));
    EXPECT_EQ(TForm::FromHandle(form.Handle()), &form);
    // Restores the form's own procedure before the form is destroyed at the end of the scope.
    SetWindowLongPtrA(form.Handle(), GWLP_WNDPROC, previous);
    EXPECT_EQ(TForm::FromHandle(nullptr), nullptr);
}
} // namespace
