#pragma once
// Ownership of one COM interface pointer: released with the holder, moved but never copied, so
// every reference the program takes is given back exactly once.

#include <objbase.h>

#include <utility>

template <class T>
class TComPtr {
public:
    TComPtr() = default;
    // Takes over a reference the caller already holds.
    explicit TComPtr(T* pointer) : FPointer(pointer) {}
    ~TComPtr() { Reset(); }

    TComPtr(TComPtr&& other) noexcept : FPointer(other.Detach()) {}
    TComPtr& operator=(TComPtr&& other) noexcept
    {
        if (this != &other)
            Reset(other.Detach());
        return *this;
    }
    TComPtr(const TComPtr&) = delete;
    TComPtr& operator=(const TComPtr&) = delete;

    // A new reference to pointer, which the caller keeps its own reference to.
    static TComPtr AddRefTo(T* pointer)
    {
        if (pointer != nullptr)
            pointer->AddRef();
        return TComPtr(pointer);
    }

    // The interface U of object, or an empty holder when it has none.
    template <class U>
    static TComPtr QueryFrom(U* object)
    {
        TComPtr result;
        if (object != nullptr)
            object->QueryInterface(__uuidof(T), reinterpret_cast<void**>(result.Receive()));
        return result;
    }

    T* Get() const { return FPointer; }
    T* operator->() const { return FPointer; }
    explicit operator bool() const { return FPointer != nullptr; }

    // For an out parameter: releases what is held and hands out the slot.
    T** Receive()
    {
        Reset();
        return &FPointer;
    }
    void Reset(T* pointer = nullptr)
    {
        T* old = std::exchange(FPointer, pointer);
        if (old != nullptr)
            old->Release();
    }
    // Gives the reference to the caller.
    T* Detach() { return std::exchange(FPointer, nullptr); }

private:
    T* FPointer = nullptr;
};
