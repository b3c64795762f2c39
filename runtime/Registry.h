#pragma once
// A registry key opened for reading, closed with the object. A key that cannot be opened
// reads as empty.

#include <windows.h>

#include <string>
#include <vector>

class TRegistryKey {
public:
    TRegistryKey(HKEY root, const std::string& path)
    {
        if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &FKey) != ERROR_SUCCESS)
            FKey = nullptr;
    }
    ~TRegistryKey()
    {
        if (FKey != nullptr)
            RegCloseKey(FKey);
    }
    TRegistryKey(const TRegistryKey&) = delete;
    TRegistryKey& operator=(const TRegistryKey&) = delete;

    bool IsOpen() const { return FKey != nullptr; }
    HKEY Get() const { return FKey; }

    // The text of the named value (the default value for null); empty when it is missing or
    // holds no text.
    std::string ReadString(const char* name) const
    {
        DWORD type = 0;
        DWORD size = 0;
        if (FKey == nullptr || RegQueryValueExA(FKey, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS
            || (type != REG_SZ && type != REG_EXPAND_SZ))
            return {};
        std::vector<char> data(size + 1, '\0');
        if (RegQueryValueExA(FKey, name, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size) != ERROR_SUCCESS
            || (type != REG_SZ && type != REG_EXPAND_SZ))
            return {};
        return std::string(data.data(), strnlen(data.data(), size));
    }

    // The names of the subkeys in the registry's order.
    std::vector<std::string> SubKeyNames() const
    {
        std::vector<std::string> names;
        char name[256];
        for (DWORD index = 0; FKey != nullptr; ++index) {
            DWORD length = sizeof(name);
            if (RegEnumKeyExA(FKey, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
                break;
            names.emplace_back(name, length);
        }
        return names;
    }

private:
    HKEY FKey = nullptr;
};
