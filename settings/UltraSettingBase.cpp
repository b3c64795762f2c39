/*
 * Implements the two setting classes. Each TUltraSettingObject reads and writes its keys under its
 * own Section through an IniFile pointer, and while that pointer is null it returns the default or
 * does nothing. TUltraSettingsObject owns its members. For each load or save pass it makes one
 * TUltraRegIniFile on its OptionsFileName, hands it to every member, and takes it back from all of
 * them before freeing it. A member therefore has storage during the container's LoadSettings or
 * SaveSettings and none between passes.
 */
#include "UltraSettingBase.h"

#include "UltraRegIniModules.h"

TUltraSettingObject::TUltraSettingObject(TComponent* owner) : TComponent(owner) {}

void TUltraSettingObject::SetOptionsFileName(const std::string& value)
{
    // The same name runs no hook, so setting it again does not close and reopen.
    if (value == FOptionsFileName)
        return;
    // The closing hook runs while FOptionsFileName still holds the old name, so it can read that
    // name.
    if (!FOptionsFileName.empty())
        OptionsFileClosing();
    FOptionsFileName = value;
    // For example, 'a.ini' to '' runs only OptionsFileClosing, and '' to 'b.ini' runs only
    // OptionsFileOpened.
    if (!FOptionsFileName.empty())
        OptionsFileOpened();
}

void TUltraSettingObject::LoadSettings()
{
    // The reads and writes below pass Section explicitly anyway; this keeps the file's own Section
    // in step with the member.
    if (IniFile != nullptr)
        IniFile->Section = Section;
}

void TUltraSettingObject::SaveSettings()
{
    if (IniFile != nullptr)
        IniFile->Section = Section;
}

int32_t TUltraSettingObject::ReadInteger(const std::string& ident, int32_t defaultValue)
{
    return IniFile != nullptr ? IniFile->ReadInteger(Section, ident, defaultValue) : defaultValue;
}

std::string TUltraSettingObject::ReadString(const std::string& ident, const std::string& defaultValue)
{
    return IniFile != nullptr ? IniFile->ReadString(Section, ident, defaultValue) : defaultValue;
}

bool TUltraSettingObject::ReadBool(const std::string& ident, bool defaultValue)
{
    return IniFile != nullptr ? IniFile->ReadBool(Section, ident, defaultValue) : defaultValue;
}

double TUltraSettingObject::ReadFloat(const std::string& ident, double defaultValue)
{
    return IniFile != nullptr ? IniFile->ReadFloat(Section, ident, defaultValue) : defaultValue;
}

void TUltraSettingObject::WriteInteger(const std::string& ident, int32_t value)
{
    if (IniFile != nullptr)
        IniFile->WriteInteger(Section, ident, value);
}

void TUltraSettingObject::WriteString(const std::string& ident, const std::string& value)
{
    if (IniFile != nullptr)
        IniFile->WriteString(Section, ident, value);
}

void TUltraSettingObject::WriteBool(const std::string& ident, bool value)
{
    if (IniFile != nullptr)
        IniFile->WriteBool(Section, ident, value);
}

void TUltraSettingObject::WriteFloat(const std::string& ident, double value)
{
    if (IniFile != nullptr)
        IniFile->WriteFloat(Section, ident, value);
}

TUltraSettingsObject::TUltraSettingsObject(TComponent* owner) : TComponent(owner) {}

TUltraSettingsObject::~TUltraSettingsObject()
{
    CloseStorage();
}

int TUltraSettingsObject::AddSetting(std::unique_ptr<TUltraSettingObject> setting)
{
    // The index is the new Count less one: with two members already there, the third gets 2.
    FSettings.push_back(std::move(setting));
    return Count() - 1;
}

TUltraSettingObject* TUltraSettingsObject::Items(int index) const
{
    // The bounds are checked on the int before the cast, so a negative index never becomes a huge
    // size_t.
    return index >= 0 && index < Count() ? FSettings[static_cast<size_t>(index)].get() : nullptr;
}

void TUltraSettingsObject::SetOptionsFileName(const std::string& name)
{
    // The storage is not reopened here; the new name is used at the next OpenStorage.
    FOptionsFileName = name;
    for (const auto& setting : FSettings)
        setting->SetOptionsFileName(name);
}

void TUltraSettingsObject::OpenStorage()
{
    // Closing first takes any earlier storage away from the members before FStorage is replaced.
    CloseStorage();
    if (FOptionsFileName.empty())
        return;
    // Only Path is set and PathType keeps its ptIniFile default, so the name is treated as an INI
    // file path.
    FStorage = std::make_unique<TUltraRegIniFile>(nullptr);
    FStorage->SetPath(FOptionsFileName);
    for (const auto& setting : FSettings)
        setting->IniFile = FStorage.get();
}

void TUltraSettingsObject::CloseStorage()
{
    // Members are detached before the reset, so none is left pointing at freed storage.
    for (const auto& setting : FSettings)
        setting->IniFile = nullptr;
    FStorage.reset();
}

template <class Pass>
void TUltraSettingsObject::RunPass(Pass pass)
{
    OpenStorage();
    // Catching, closing and rethrowing means a failed pass leaves no member holding IniFile.
    try {
        for (const auto& setting : FSettings)
            pass(*setting);
    } catch (...) {
        CloseStorage();
        throw;
    }
    CloseStorage();
}

void TUltraSettingsObject::LoadSettings()
{
    RunPass([](TUltraSettingObject& setting) { setting.LoadSettings(); });
}

void TUltraSettingsObject::SaveSettings()
{
    RunPass([](TUltraSettingObject& setting) { setting.SaveSettings(); });
}
