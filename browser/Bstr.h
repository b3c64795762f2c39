#pragma once
// Ownership of one COM string (BSTR).

#include <oleauto.h>

#include <string>
#include <utility>

class TBstr {
public:
    TBstr() = default;
    explicit TBstr(const std::wstring& text) : FText(SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}
    ~TBstr() { SysFreeString(FText); }
    TBstr(TBstr&& other) noexcept : FText(std::exchange(other.FText, nullptr)) {}
    TBstr& operator=(TBstr&& other) noexcept
    {
        if (this != &other)
            SysFreeString(std::exchange(FText, std::exchange(other.FText, nullptr)));
        return *this;
    }
    TBstr(const TBstr&) = delete;
    TBstr& operator=(const TBstr&) = delete;

    BSTR Get() const { return FText; }
    // For an out parameter: frees what is held and hands out the slot.
    BSTR* Receive()
    {
        SysFreeString(std::exchange(FText, nullptr));
        return &FText;
    }
    std::wstring Text() const { return FText != nullptr ? std::wstring(FText, SysStringLen(FText)) : std::wstring(); }

private:
    BSTR FText = nullptr;
};
