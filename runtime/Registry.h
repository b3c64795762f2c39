#pragma once
// A registry key, closed with the object. A key that cannot be opened reads as empty and
// refuses every write.

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Scoped.h"

struct TRegistryKeyTraits {
    using THandle = HKEY;
    static THandle Null() { return nullptr; }
    static bool IsValid(THandle key) { return key != nullptr; }
    static void Close(THandle key) { RegCloseKey(key); }
};

using TScopedRegistryKey = TScoped<TRegistryKeyTraits>;

class TRegistryKey {
public:
    TRegistryKey(HKEY root, const std::string& path) : TRegistryKey(root, path, KEY_READ, false) {}
    // Opens the key with the given access; with create, missing levels are created first.
    TRegistryKey(HKEY root, const std::string& path, REGSAM access, bool create)
    {
        HKEY key = nullptr;
        const LONG result = create ? RegCreateKeyExA(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access,
                                                     nullptr, &key, nullptr)
                                   : RegOpenKeyExA(root, path.c_str(), 0, access, &key);
        if (result == ERROR_SUCCESS)
            FKey.Reset(key);
    }

    bool IsOpen() const { return FKey.IsValid(); }
    HKEY Get() const { return FKey.Get(); }

    // The text of the named value (the default value for null); empty when it is missing or
    // holds no text.
    std::string ReadString(const char* name) const
    {
        DWORD type = 0;
        DWORD size = 0;
        if (!FKey.IsValid() || RegQueryValueExA(FKey.Get(), name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS
            || (type != REG_SZ && type != REG_EXPAND_SZ))
            return {};
        std::vector<char> data(size + 1, '\0');
        if (RegQueryValueExA(FKey.Get(), name, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size) != ERROR_SUCCESS
            || (type != REG_SZ && type != REG_EXPAND_SZ))
            return {};
        return std::string(data.data(), strnlen(data.data(), size));
    }

    // A REG_DWORD value; false when it is missing or of another type.
    bool ReadInteger(const char* name, uint32_t& value) const
    {
        DWORD type = 0;
        DWORD data = 0;
        DWORD size = sizeof(data);
        if (!FKey.IsValid() || RegQueryValueExA(FKey.Get(), name, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size) != ERROR_SUCCESS
            || type != REG_DWORD || size != sizeof(data))
            return false;
        value = data;
        return true;
    }

    bool ValueExists(const char* name) const
    {
        return FKey.IsValid() && RegQueryValueExA(FKey.Get(), name, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    }

    // Writes return false when the key is not open or the platform refuses the value.
    bool WriteString(const char* name, const std::string& value)
    {
        return FKey.IsValid()
            && RegSetValueExA(FKey.Get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                              static_cast<DWORD>(value.size() + 1)) == ERROR_SUCCESS;
    }
    bool WriteInteger(const char* name, uint32_t value)
    {
        const DWORD data = value;
        return FKey.IsValid()
            && RegSetValueExA(FKey.Get(), name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof(data)) == ERROR_SUCCESS;
    }

    // The names of the subkeys in the registry's order.
    std::vector<std::string> SubKeyNames() const
    {
        std::vector<std::string> names;
        char name[256];
        for (DWORD index = 0; FKey.IsValid(); ++index) {
            DWORD length = sizeof(name);
            if (RegEnumKeyExA(FKey.Get(), index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
                break;
            names.emplace_back(name, length);
        }
        return names;
    }

private:
    TScopedRegistryKey FKey;
};
