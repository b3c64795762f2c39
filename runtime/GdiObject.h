#pragma once
// Ownership of one GDI object (bitmap, brush, pen).

#include <windows.h>

template <class T>
class TScopedGdiObject {
public:
    TScopedGdiObject() = default;
    explicit TScopedGdiObject(T object) : FObject(object) {}
    ~TScopedGdiObject() { Reset(); }
    TScopedGdiObject(TScopedGdiObject&& other) noexcept : FObject(other.FObject) { other.FObject = nullptr; }
    TScopedGdiObject& operator=(TScopedGdiObject&& other) noexcept
    {
        if (this != &other) {
            Reset(other.FObject);
            other.FObject = nullptr;
        }
        return *this;
    }
    TScopedGdiObject(const TScopedGdiObject&) = delete;
    TScopedGdiObject& operator=(const TScopedGdiObject&) = delete;

    T Get() const { return FObject; }
    void Reset(T object = nullptr)
    {
        if (FObject != nullptr)
            DeleteObject(FObject);
        FObject = object;
    }

private:
    T FObject = nullptr;
};
