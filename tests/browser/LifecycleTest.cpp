// The wrapper created and destroyed a few hundred times in one process: the control is closed
// and every reference, window, handle and GDI object given back each time. Wine counts no GDI
// or USER objects per process (both read 0 there); the windows counted here are the USER
// objects the wrapper makes.

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <thread>
#include <vector>

#include "BrowserTestSupport.h"
#include "Exceptions.h"
#include "MessagePump.h"

namespace {
BOOL CALLBACK CountWindow(HWND window, LPARAM data)
{
    ++*reinterpret_cast<size_t*>(data);
    EnumChildWindows(window, CountWindow, data);
    return TRUE;
}

// Kernel handles open in this process, found by probing handle values (the count the system
// keeps is not available under Wine).
DWORD OpenHandles()
{
    DWORD count = 0;
    for (uintptr_t value = 4; value < 0x10000; value += 4) {
        DWORD flags = 0;
        if (GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags))
            ++count;
    }
    return count;
}

// Bytes in use in every heap of the process.
size_t HeapBytesInUse()
{
    std::vector<HANDLE> heaps(GetProcessHeaps(0, nullptr) + 16);
    heaps.resize(GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data()));
    size_t bytes = 0;
    for (const HANDLE heap : heaps) {
        if (!HeapLock(heap))
            continue;
        PROCESS_HEAP_ENTRY entry{};
        while (HeapWalk(heap, &entry))
            if ((entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) != 0)
                bytes += entry.cbData;
        HeapUnlock(heap);
    }
    return bytes;
}

struct TResourceCounts {
    DWORD Handles = 0;
    DWORD GdiObjects = 0;
    DWORD UserObjects = 0;
    size_t Windows = 0;
    size_t HeapBytes = 0;

    static TResourceCounts Now()
    {
        TResourceCounts counts;
        const HANDLE process = GetCurrentProcess();
        counts.Handles = OpenHandles();
        counts.GdiObjects = GetGuiResources(process, GR_GDIOBJECTS);
        counts.UserObjects = GetGuiResources(process, GR_USEROBJECTS);
        EnumThreadWindows(GetCurrentThreadId(), CountWindow, reinterpret_cast<LPARAM>(&counts.Windows));
        counts.HeapBytes = HeapBytesInUse();
        return counts;
    }
};

void CreateAndDestroy(TForm* form)
{
    auto* browser = new TWebBrowser(form, form);
    browser->SetAlign(alClient);
    browser->SendToBack();
    browser->Navigate(L"about:blank");
    browser->FocusPage();
    PumpFor(2);
    delete browser;
}

TEST_F(BrowserTest, CreatedAndDestroyedAgainWithoutLeaks)
{
    delete Browser;
    Browser = nullptr;
    // The first rounds load the control's libraries and fill the caches.
    for (int round = 0; round < 30; ++round)
        CreateAndDestroy(Form);
    const TResourceCounts before = TResourceCounts::Now();
    constexpr int Rounds = 300;
    for (int round = 0; round < Rounds; ++round)
        CreateAndDestroy(Form);
    PumpFor(100);
    const TResourceCounts after = TResourceCounts::Now();

    std::printf("after %d rounds: handles %lu -> %lu, GDI %lu -> %lu, USER %lu -> %lu, windows %u -> %u, "
                "heap bytes %u -> %u\n",
                Rounds, before.Handles, after.Handles, before.GdiObjects, after.GdiObjects, before.UserObjects,
                after.UserObjects, static_cast<unsigned>(before.Windows), static_cast<unsigned>(after.Windows),
                static_cast<unsigned>(before.HeapBytes), static_cast<unsigned>(after.HeapBytes));
    // One object kept per round would show as a few hundred.
    EXPECT_LE(after.Handles, before.Handles + 10);
    EXPECT_LE(after.GdiObjects, before.GdiObjects + 10);
    EXPECT_LE(after.UserObjects, before.UserObjects + 10);
    EXPECT_EQ(after.Windows, before.Windows);
    // Even the smallest object kept per round would show.
    EXPECT_LE(after.HeapBytes, before.HeapBytes + Rounds * 16);
}
TEST_F(BrowserTest, AControlThatCannotBeCreatedLeavesNothingBehind)
{
    // A thread of the multi-threaded apartment cannot host the control.
    std::thread([] {
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        {
            TForm form(nullptr);
            form.CreateHandle();
            EXPECT_THROW(new TWebBrowser(&form, &form), EOSError);
            EXPECT_EQ(form.ControlCount(), 0);
            EXPECT_EQ(form.ComponentCount(), 0);
            EXPECT_EQ(GetWindow(form.Handle(), GW_CHILD), nullptr);
            // The form's messages no longer reach the wrapper that failed.
            SendMessageA(form.Handle(), WM_ACTIVATE, WA_ACTIVE, 0);
            SendMessageA(form.Handle(), WM_SHOWWINDOW, TRUE, 0);
            form.DestroyHandle();
        }
        CoUninitialize();
    }).join();
}
} // namespace
