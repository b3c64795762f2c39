#pragma once
// INI-style values in the registry: a section is a subkey of the opened key, an ident is a
// value name.

#include <windows.h>

#include "IniFile.h"
#include "Registry.h"

class TRegistryIniFile : public TCustomIniFile {
public:
    // Opens path under root with the access mask, creating it when missing. A key that cannot
    // be had reads as empty and refuses writes.
    TRegistryIniFile(HKEY root, const std::string& path, REGSAM access);

    bool IsOpen() const { return FKey.IsOpen(); }

    std::string ReadString(const std::string& section, const std::string& ident,
                           const std::string& defaultValue) override;
    void WriteString(const std::string& section, const std::string& ident, const std::string& value) override;
    // Takes a REG_DWORD value or the text of a string value.
    int32_t ReadInteger(const std::string& section, const std::string& ident, int32_t defaultValue) override;
    void WriteInteger(const std::string& section, const std::string& ident, int32_t value) override;

private:
    [[noreturn]] void RaiseWriteError(const std::string& section) const;

    TRegistryKey FKey;
    std::string FPath;
    REGSAM FAccess;
};
