#pragma once
// One owner for every kind of platform handle: move-only, closed with the owner, and closing
// keeps the caller's last error, so a handle released on an error path does not hide the error
// being reported. A traits class names the handle type, tells which values mean "no handle"
// and closes one:
//
//   struct TTraits {
//       using THandle = ...;
//       static THandle Null();
//       static bool IsValid(THandle handle);
//       static void Close(THandle handle);
//   };

#include <windows.h>

template <class Traits>
class TScoped {
public:
    using THandle = typename Traits::THandle;

    TScoped() = default;
    explicit TScoped(THandle handle) : FHandle(handle) {}
    ~TScoped() { Close(); }

    TScoped(TScoped&& other) noexcept : FHandle(other.Release()) {}
    TScoped& operator=(TScoped&& other) noexcept
    {
        if (this != &other)
            Reset(other.Release());
        return *this;
    }
    TScoped(const TScoped&) = delete;
    TScoped& operator=(const TScoped&) = delete;

    static bool IsValid(THandle handle) { return Traits::IsValid(handle); }
    bool IsValid() const { return Traits::IsValid(FHandle); }
    THandle Get() const { return FHandle; }

    void Reset(THandle handle = Traits::Null())
    {
        Close();
        FHandle = handle;
    }
    THandle Release()
    {
        const THandle handle = FHandle;
        FHandle = Traits::Null();
        return handle;
    }

private:
    void Close()
    {
        if (Traits::IsValid(FHandle)) {
            const DWORD error = GetLastError();
            Traits::Close(FHandle);
            SetLastError(error);
        }
        FHandle = Traits::Null();
    }

    THandle FHandle = Traits::Null();
};

// Handles whose only empty value is null.
template <class H, BOOL(WINAPI* CloseFunction)(H)>
struct TNullableHandleTraits {
    using THandle = H;
    static THandle Null() { return nullptr; }
    static bool IsValid(THandle handle) { return handle != nullptr; }
    static void Close(THandle handle) { CloseFunction(handle); }
};

// A window of this thread, destroyed with its owner.
using TScopedWindow = TScoped<TNullableHandleTraits<HWND, DestroyWindow>>;
using TScopedMenu = TScoped<TNullableHandleTraits<HMENU, DestroyMenu>>;
using TScopedIcon = TScoped<TNullableHandleTraits<HICON, DestroyIcon>>;
