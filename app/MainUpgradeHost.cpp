/*
 * Implements the upgrade center's host on the program's globals. The exit flag goes through
 * fmUltraGlobalRes, the names come from global strings, and the last offered version sits under
 * the "Upgrade" section of the user's settings file, read and written with the profile-string API.
 */
#include "MainUpgradeHost.h"

#include <windows.h>

#include "ApplicationPaths.h"
#include "LirraDataModule.h"
#include "UltraGlobalResource.h"

namespace {

const char* const UpgradeSection = "Upgrade";
const char* const OfferedVersionKey = "OfferedVersion";

// The user's settings file; empty without a per-user data folder.
std::string UserSettingsFile()
{
    // Both the data folder and the data module must exist, so without either StoredOffer returns
    // empty and StoreOffer writes nothing.
    if (UserDataPath.empty() || dmLirra == nullptr)
        return std::string();
    return dmLirra->Settings->UserSettings()->OptionsFileName();
}

} // namespace

bool TMainUpgradeHost::Exiting() const
{
    // Without the global resource object the program counts as not exiting.
    return fmUltraGlobalRes != nullptr && fmUltraGlobalRes->Exiting();
}

void TMainUpgradeHost::SetExiting(bool exiting)
{
    if (fmUltraGlobalRes != nullptr)
        fmUltraGlobalRes->SetExiting(exiting);
}

std::string TMainUpgradeHost::AppName() const
{
    return ::AppName;
}

std::string TMainUpgradeHost::SiteUrl() const
{
    return ::SiteUrl;
}

std::string TMainUpgradeHost::ProgramPath() const
{
    // The zeroed buffer with one spare byte keeps the result terminated even when a long path is
    // cut at MAX_PATH.
    char path[MAX_PATH + 1] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return path;
}

std::string TMainUpgradeHost::StoredOffer() const
{
    const std::string file = UserSettingsFile();
    if (file.empty())
        return std::string();
    char value[64] = {};
    // A missing key or file yields an empty string; longer values are cut to 63 characters.
    GetPrivateProfileStringA(UpgradeSection, OfferedVersionKey, "", value, sizeof value, file.c_str());
    return value;
}

void TMainUpgradeHost::StoreOffer(const std::string& version)
{
    const std::string file = UserSettingsFile();
    if (!file.empty())
        WritePrivateProfileStringA(UpgradeSection, OfferedVersionKey, version.empty() ? nullptr : version.c_str(),
                                   file.c_str());
}

IUpgradeCenterHost& MainUpgradeHost()
{
    static TMainUpgradeHost host;
    return host;
}
