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
