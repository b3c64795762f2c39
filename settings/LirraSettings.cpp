#include "LirraSettings.h"

#include <windows.h>

#include "ApplicationPaths.h"
#include "Exceptions.h"
#include "FileSystem.h"
#include "IniInteger.h"
#include "ServiceSite.h"

namespace {
const char* const FixedSettingsPath = "/settings/fix/settings.ini";

std::string FixedSettingsFile()
{
    return AppPath + SettingsFileName;
}

std::string DownloadFile()
{
    return FixedSettingsFile() + ".tmp";
}
} // namespace

TLirraGeneralSetting::TLirraGeneralSetting(TComponent* owner) : TUltraSettingObject(owner), HomeUrl(DefaultHomeUrl)
{
    Section = "General";
}

void TLirraGeneralSetting::LoadSettings()
{
    TUltraSettingObject::LoadSettings();
    HomeUrl = ReadString("HomeUrl", DefaultHomeUrl);
    ClientWidth = ReadInteger("ClientWidth", 400);
    ClientHeight = ReadInteger("ClientHeight", 560);
    // A bad colour on disk must not stop the start: a later download can still repair it.
    TitleBkgndColor = IniStrToIntDef(ReadString("TitleBkgndColor", "00"), 0);
}

void TLirraGeneralSetting::SaveSettings()
{
    TUltraSettingObject::SaveSettings();
    WriteString("HomeUrl", HomeUrl);
    WriteInteger("ClientWidth", ClientWidth);
    WriteInteger("ClientHeight", ClientHeight);
    WriteString("TitleBkgndColor", Format("$%.2X", static_cast<unsigned>(TitleBkgndColor)));
}

TLirraFixedSettings::TLirraFixedSettings(TComponent* owner) : TUltraSettingsObject(owner)
{
    auto general = std::make_unique<TLirraGeneralSetting>(nullptr);
    General = general.get();
    AddSetting(std::move(general));
}

TLirraSettings::TLirraSettings(TComponent* owner)
    : TComponent(owner),
      FUserSettings(std::make_unique<TLirraUserSettings>(nullptr)),
      FFixedSettings(std::make_unique<TLirraFixedSettings>(nullptr))
{
}

TLirraSettings::~TLirraSettings()
{
    FFixedSettings.reset();
    FUserSettings.reset();
    FHttpClient.reset();
    FDownloadStream.reset();
}

void TLirraSettings::LoadSettings()
{
    LoadFixedSettings();
    FUserSettings->SetOptionsFileName(UserDataPath + IniFileName);
    FUserSettings->LoadSettings();
}

void TLirraSettings::LoadFixedSettings()
{
    FFixedSettings->SetOptionsFileName(FixedSettingsFile());
    FFixedSettings->LoadSettings();
}

void TLirraSettings::DownloadFixedSettings()
{
    if (FHttpClient != nullptr) {
        FHttpClient->Abort();
        FreeHttpClient();
    }
    CreateHttpClient();
    FHttpClient->URL = SiteUrl + FixedSettingsPath;
    const std::string temporary = DownloadFile();
    CloseDownloadStream();
    if (FileExists(temporary))
        DeleteFileAt(temporary);
    try {
        FDownloadStream = std::make_unique<TFileStream>(temporary, TFileMode::Create);
    } catch (const EFCreateError&) {
        // A program folder we cannot write to: there is nowhere to put a fresh copy.
        FreeHttpClient();
        return;
    }
    FHttpClient->RcvdStream = FDownloadStream.get();
    FHttpClient->OnRequestDone = [this](TComponent* sender, THttpRequest rqType, int errCode) {
        FixedSettingsRequestDone(sender, rqType, errCode);
    };
    FHttpClient->GetASync();
}

void TLirraSettings::FixedSettingsRequestDone(TComponent*, THttpRequest, int ErrCode)
{
    FHttpClient->RcvdStream = nullptr;
    CloseDownloadStream();
    const std::string settingsFile = FixedSettingsFile();
    const std::string temporary = DownloadFile();
    // One replacing move: Settings.ini is never missing, whenever the process ends.
    if (ErrCode == 0 && FHttpClient->StatusCode() == 200
        && MoveFileExA(temporary.c_str(), settingsFile.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        LoadFixedSettings();
        return;
    }
    DeleteFileAt(temporary);
}

void TLirraSettings::CreateHttpClient()
{
    if (FHttpClient == nullptr)
        FHttpClient = std::make_unique<THttpClient>(nullptr);
}

void TLirraSettings::FreeHttpClient()
{
    FHttpClient.reset();
}

void TLirraSettings::CloseDownloadStream()
{
    FDownloadStream.reset();
}
