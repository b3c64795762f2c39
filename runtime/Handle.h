#pragma once
// Ownership of a kernel handle. Both null and INVALID_HANDLE_VALUE mean "no handle", since the
// platform uses either for failure depending on the call. Closing keeps the caller's last
// error, so a handle released on an error path does not hide the error being reported.

#include <windows.h>

class TScopedHandle {
public:
    TScopedHandle() = default;
    explicit TScopedHandle(HANDLE handle) : FHandle(handle) {}
    ~TScopedHandle() { Close(); }

    TScopedHandle(TScopedHandle&& other) noexcept : FHandle(other.Release()) {}
    TScopedHandle& operator=(TScopedHandle&& other) noexcept
    {
        if (this != &other)
            Reset(other.Release());
        return *this;
    }
    TScopedHandle(const TScopedHandle&) = delete;
    TScopedHandle& operator=(const TScopedHandle&) = delete;

    static bool IsValid(HANDLE handle) { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }
    bool IsValid() const { return IsValid(FHandle); }
    HANDLE Get() const { return FHandle; }

    void Reset(HANDLE handle = nullptr)
    {
        Close();
        FHandle = handle;
    }
    HANDLE Release()
    {
        HANDLE handle = FHandle;
        FHandle = nullptr;
        return handle;
    }

private:
    void Close()
    {
        if (IsValid()) {
            const DWORD error = GetLastError();
            CloseHandle(FHandle);
            SetLastError(error);
        }
        FHandle = nullptr;
    }

    HANDLE FHandle = nullptr;
};
