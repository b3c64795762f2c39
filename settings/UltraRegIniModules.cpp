/*
 * Exposes one INI-style interface backed by either an INI file or the registry. Setters record
 * Path, PathType, RegKey and RegAccess and mark the storage stale; the first read or write
 * afterwards builds the storage again through PrepareStorage. Every Read and Write method forwards
 * to that storage, so the settings changed between two calls take effect on the next call.
 */
#include "UltraRegIniModules.h"


#include "FileSystem.h"
#include "Process.h"
#include "RegistryIniFile.h"

// Indexes by the enum's order, which must match this table's.
HKEY RegKeyHandle(TUltraRegKey key)
{
    static const HKEY roots[] = {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER,   HKEY_LOCAL_MACHINE, HKEY_USERS,
                                 HKEY_PERFORMANCE_DATA, HKEY_CURRENT_CONFIG, HKEY_DYN_DATA};
    return roots[key];
}

// ORs together the rights of every member in the set: {KEY_READ, KEY_WRITE} gives KEY_READ |
// KEY_WRITE.
REGSAM RegAccessMask(const TUltraRegAccess& access)
{
    static const REGSAM rights[] = {KEY_QUERY_VALUE, KEY_SET_VALUE, KEY_CREATE_SUB_KEY, KEY_ENUMERATE_SUB_KEYS,
                                    KEY_NOTIFY,      KEY_CREATE_LINK, KEY_READ,         KEY_WRITE,
                                    KEY_EXECUTE,     KEY_ALL_ACCESS};
    REGSAM mask = 0;
    for (const TUltraRegAccessKey key : access)
        mask |= rights[key];
    return mask;
}

TUltraRegIniFile::TUltraRegIniFile(TComponent* owner) : TComponent(owner) {}

TUltraRegIniFile::~TUltraRegIniFile() = default;

// Only a real change marks the storage stale, so setting the same value again keeps the open
// storage.
void TUltraRegIniFile::SetPath(const std::string& value)
{
    if (value != FPath) {
        FPath = value;
        FChanged = true;
    }
}

void TUltraRegIniFile::SetPathType(TUltraPathType value)
{
    if (value != FPathType) {
        FPathType = value;
        FChanged = true;
    }
}

void TUltraRegIniFile::SetRegKey(TUltraRegKey value)
{
    if (value != FRegKey) {
        FRegKey = value;
        FChanged = true;
    }
}

void TUltraRegIniFile::SetRegAccess(const TUltraRegAccess& value)
{
    if (value != FRegAccess) {
        FRegAccess = value;
        FChanged = true;
    }
}

TCustomIniFile& TUltraRegIniFile::PrepareStorage()
{
    // Unless a setting has changed, the storage built last time is used again.
    if (!FChanged)
        return *FStorage;
    // The old storage is released before the new one opens the same place.
    FStorage.reset();
    std::string path = FPath;
    if (FPathType == ptIniFile) {
        // With no path, the INI file sits beside the program: "C:\App\Tool.exe" gives
        // "C:\App\Tool.ini".
        if (path.empty())
            path = ChangeFileExt(ProgramFileName(), ".ini");
        FStorage = std::make_unique<TIniFile>(path);
    } else {
        if (path.empty())
            path = "\\Software\\Temp\\" + ChangeFileExt(ExtractFileName(ProgramFileName()), "");
        FStorage = std::make_unique<TRegistryIniFile>(RegKeyHandle(FRegKey), path, RegAccessMask(FRegAccess));
    }
    // Keeps the path that was used, so Path reports it and setting it again changes nothing.
    FPath = path;
    FChanged = false;
    return *FStorage;
}

// Each read and write checks the settings first, so one changed between calls takes effect here.
bool TUltraRegIniFile::ReadBool(const std::string& section, const std::string& ident, bool defaultValue)
{
    return PrepareStorage().ReadBool(section, ident, defaultValue);
}

void TUltraRegIniFile::WriteBool(const std::string& section, const std::string& ident, bool value)
{
    PrepareStorage().WriteBool(section, ident, value);
}

double TUltraRegIniFile::ReadFloat(const std::string& section, const std::string& ident, double defaultValue)
{
    return PrepareStorage().ReadFloat(section, ident, defaultValue);
}

void TUltraRegIniFile::WriteFloat(const std::string& section, const std::string& ident, double value)
{
    PrepareStorage().WriteFloat(section, ident, value);
}

int32_t TUltraRegIniFile::ReadInteger(const std::string& section, const std::string& ident, int32_t defaultValue)
{
    return PrepareStorage().ReadInteger(section, ident, defaultValue);
}

void TUltraRegIniFile::WriteInteger(const std::string& section, const std::string& ident, int32_t value)
{
    PrepareStorage().WriteInteger(section, ident, value);
}

std::string TUltraRegIniFile::ReadString(const std::string& section, const std::string& ident,
                                         const std::string& defaultValue)
{
    return PrepareStorage().ReadString(section, ident, defaultValue);
}

void TUltraRegIniFile::WriteString(const std::string& section, const std::string& ident, const std::string& value)
{
    PrepareStorage().WriteString(section, ident, value);
}
