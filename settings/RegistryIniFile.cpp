/*
 * Maps INI reads and writes onto registry values. Each call opens the section's subkey under the
 * key opened at construction, and reads and writes the ident as a value there.
 */
#include "RegistryIniFile.h"

#include "Exceptions.h"
#include "IniInteger.h"

namespace {
// The platform takes key paths without a leading backslash.
std::string RelativeKeyPath(const std::string& path)
{
    // "\\Software\\X" becomes "Software\\X"; a path of backslashes alone becomes empty.
    const size_t start = path.find_first_not_of('\\');
    return start == std::string::npos ? std::string() : path.substr(start);
}
} // namespace

TRegistryIniFile::TRegistryIniFile(HKEY root, const std::string& path, REGSAM access)
    : FKey(root, RelativeKeyPath(path), access, true), FPath(path), FAccess(access)
{
}

std::string TRegistryIniFile::ReadString(const std::string& section, const std::string& ident,
                                         const std::string& defaultValue)
{
    // Reading never creates the section; a missing section reads as missing values.
    const TRegistryKey key(FKey.Get(), section, KEY_READ, false);
    // A missing value returns the default.
    if (!key.ValueExists(ident.c_str()))
        return defaultValue;
    return key.ReadString(ident.c_str());
}

void TRegistryIniFile::WriteString(const std::string& section, const std::string& ident, const std::string& value)
{
    // Writing creates the section if needed, with the access mask given at construction.
    TRegistryKey key(FKey.Get(), section, FAccess, true);
    if (!key.WriteString(ident.c_str(), value))
        RaiseWriteError(section);
}

int32_t TRegistryIniFile::ReadInteger(const std::string& section, const std::string& ident, int32_t defaultValue)
{
    const TRegistryKey key(FKey.Get(), section, KEY_READ, false);
    uint32_t value = 0;
    // A DWORD is reinterpreted as signed, so 0xFFFFFFFF reads as -1.
    if (key.ReadInteger(ident.c_str(), value))
        return static_cast<int32_t>(value);
    if (!key.ValueExists(ident.c_str()))
        return defaultValue;
    // Falls back to parsing a string value's text; text that is not an integer gives the default.
    return IniStrToIntDef(key.ReadString(ident.c_str()), defaultValue);
}

void TRegistryIniFile::WriteInteger(const std::string& section, const std::string& ident, int32_t value)
{
    TRegistryKey key(FKey.Get(), section, FAccess, true);
    // Negative values are stored as their DWORD bit pattern, which ReadInteger maps back.
    if (!key.WriteInteger(ident.c_str(), static_cast<uint32_t>(value)))
        RaiseWriteError(section);
}

void TRegistryIniFile::RaiseWriteError(const std::string& section) const
{
    // The message names the full key, for example "\Software\App\General".
    throw Exception(Format("Unable to write to %s\\%s", FPath.c_str(), section.c_str()));
}
