#pragma once
// A small owner for the Windows-only tests: a kernel handle.

#include <windows.h>

#include <memory>

struct THandleCloser {
    void operator()(HANDLE handle) const
    {
        if (handle != INVALID_HANDLE_VALUE)
            CloseHandle(handle);
    }
};
using THandle = std::unique_ptr<void, THandleCloser>;
