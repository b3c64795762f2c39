#pragma once
// Ownership of one GDI object (bitmap, brush, pen, font, region).

#include "Scoped.h"

template <class T>
struct TGdiObjectTraits {
    using THandle = T;
    static THandle Null() { return nullptr; }
    static bool IsValid(THandle object) { return object != nullptr; }
    static void Close(THandle object) { DeleteObject(object); }
};

template <class T>
using TScopedGdiObject = TScoped<TGdiObjectTraits<T>>;

// The screen's device context, released with the owner.
struct TScreenDCTraits {
    using THandle = HDC;
    static THandle Null() { return nullptr; }
    static bool IsValid(THandle dc) { return dc != nullptr; }
    static void Close(THandle dc) { ReleaseDC(nullptr, dc); }
};

using TScopedScreenDC = TScoped<TScreenDCTraits>;
