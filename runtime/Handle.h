#pragma once
// Ownership of a kernel handle. Both null and INVALID_HANDLE_VALUE mean "no handle", since the
// platform uses either for failure depending on the call.

#include "Scoped.h"

struct TKernelHandleTraits {
    using THandle = HANDLE;
    static THandle Null() { return nullptr; }
    static bool IsValid(THandle handle) { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }
    static void Close(THandle handle) { CloseHandle(handle); }
};

using TScopedHandle = TScoped<TKernelHandleTraits>;
