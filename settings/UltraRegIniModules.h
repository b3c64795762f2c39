#pragma once
// Typed reads and writes over an INI file or a registry key, chosen by PathType. The back-end
// is opened at the first typed operation and again after any of the four storage properties
// changed.

#include <windows.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "Component.h"
#include "IniFile.h"

enum TUltraPathType { ptIniFile, ptRegistry };

enum TUltraRegKey {
    hkeyClassesRoot,
    hkeyCurrentUser,
    hkeyLocalMachine,
    hkeyUsers,
    hkeyPerformanceData,
    hkeyCurrentConfig,
    hkeyDynData
};

enum TUltraRegAccessKey {
    keyQueryValue,
    keySetValue,
    keyCreateSubKey,
    keyEnumerateSubKeys,
    keyNotify,
    keyCreateLink,
    keyRead,
    keyWrite,
    keyExecute,
    keyAllAccess
};
using TUltraRegAccess = std::set<TUltraRegAccessKey>;

HKEY RegKeyHandle(TUltraRegKey key);
// The bitwise OR of the platform's rights over the members of access.
REGSAM RegAccessMask(const TUltraRegAccess& access);

class TUltraRegIniFile : public TComponent {
    VOKARO_CLASS_NAME(TUltraRegIniFile)
public:
    explicit TUltraRegIniFile(TComponent* owner);
    ~TUltraRegIniFile() override;

    const std::string& Path() const { return FPath; }
    TUltraPathType PathType() const { return FPathType; }
    TUltraRegKey RegKey() const { return FRegKey; }
    const TUltraRegAccess& RegAccess() const { return FRegAccess; }
    // A new value marks the storage for reopening; the same value changes nothing.
    virtual void SetPath(const std::string& value);
    virtual void SetPathType(TUltraPathType value);
    virtual void SetRegKey(TUltraRegKey value);
    virtual void SetRegAccess(const TUltraRegAccess& value);
    // True until the back-end is opened for the current properties.
    bool Changed() const { return FChanged; }

    std::string Section;

    bool ReadBool(const std::string& section, const std::string& ident, bool defaultValue);
    void WriteBool(const std::string& section, const std::string& ident, bool value);
    double ReadFloat(const std::string& section, const std::string& ident, double defaultValue);
    void WriteFloat(const std::string& section, const std::string& ident, double value);
    int32_t ReadInteger(const std::string& section, const std::string& ident, int32_t defaultValue);
    void WriteInteger(const std::string& section, const std::string& ident, int32_t value);
    std::string ReadString(const std::string& section, const std::string& ident, const std::string& defaultValue);
    void WriteString(const std::string& section, const std::string& ident, const std::string& value);

private:
    // Opens the back-end when it is missing or out of date; an empty Path becomes the default.
    TCustomIniFile& PrepareStorage();

    std::string FPath;
    TUltraPathType FPathType = ptIniFile;
    TUltraRegKey FRegKey = hkeyCurrentUser;
    TUltraRegAccess FRegAccess{keyAllAccess};
    bool FChanged = true;
    std::unique_ptr<TCustomIniFile> FStorage;
};
