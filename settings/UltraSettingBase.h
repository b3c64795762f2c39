#pragma once
// Setting objects: one group of values under one section, and a container that gives its
// members one storage location and runs load and save passes over them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Component.h"

class TUltraRegIniFile;

class TUltraSettingObject : public TComponent {
    VOKARO_CLASS_NAME(TUltraSettingObject)
public:
    explicit TUltraSettingObject(TComponent* owner);

    // Not owned; set by the container only for the length of a load or save pass.
    TUltraRegIniFile* IniFile = nullptr;
    std::string Section;

    const std::string& OptionsFileName() const { return FOptionsFileName; }
    // A different name closes the old one (OptionsFileClosing) and opens the new one
    // (OptionsFileOpened); empty names run neither hook.
    void SetOptionsFileName(const std::string& value);

    // The base hands Section to IniFile; concrete classes then read or write their keys.
    virtual void LoadSettings();
    virtual void SaveSettings();
    virtual void OptionsFileOpened() {}
    virtual void OptionsFileClosing() {}
    // Without IniFile, reads return the default and writes do nothing.
    virtual int32_t ReadInteger(const std::string& ident, int32_t defaultValue);
    virtual std::string ReadString(const std::string& ident, const std::string& defaultValue);
    virtual bool ReadBool(const std::string& ident, bool defaultValue);
    virtual double ReadFloat(const std::string& ident, double defaultValue);
    virtual void WriteInteger(const std::string& ident, int32_t value);
    virtual void WriteString(const std::string& ident, const std::string& value);
    virtual void WriteBool(const std::string& ident, bool value);
    virtual void WriteFloat(const std::string& ident, double value);

private:
    std::string FOptionsFileName;
};

class TUltraSettingsObject : public TComponent {
    VOKARO_CLASS_NAME(TUltraSettingsObject)
public:
    explicit TUltraSettingsObject(TComponent* owner);
    ~TUltraSettingsObject() override;

    // Opens the storage, loads or saves every member in order, and closes the storage again,
    // also when a member fails (the error goes on).
    virtual void LoadSettings();
    virtual void SaveSettings();
    // An INI-file storage on OptionsFileName, handed to every member; none for an empty name.
    virtual void OpenStorage();
    virtual void CloseStorage();

    // Takes ownership; returns the member's index.
    int AddSetting(std::unique_ptr<TUltraSettingObject> setting);
    int Count() const { return static_cast<int>(FSettings.size()); }
    // Null for an index outside 0 .. Count - 1.
    TUltraSettingObject* Items(int index) const;

    const std::string& OptionsFileName() const { return FOptionsFileName; }
    void SetOptionsFileName(const std::string& name);

private:
    template <class Pass>
    void RunPass(Pass pass);

    std::string FOptionsFileName;
    std::unique_ptr<TUltraRegIniFile> FStorage;
    std::vector<std::unique_ptr<TUltraSettingObject>> FSettings;
};
