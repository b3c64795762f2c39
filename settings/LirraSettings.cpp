#include "LirraSettings.h"

#include <windows.h>

#include "Exceptions.h"
#include "FileSystem.h"
#include "IniInteger.h"

// The player page the browser opens until the server's settings name another; a demo build
// names its local service's page.
#ifdef VOKARO_HOME_URL
const char* const DefaultHomeUrl = VOKARO_HOME_URL;
#else
const char* const DefaultHomeUrl =
    "http://music.example.net/tracks/player.jsp?ids="
    "20310,%2020347,%2020384,%2020421,%2020458,%2020495,%2020532,%2020569,%2020606,%2020643,%2020680,"
    "%2020717,%2020754,%2020791,%2020828,%2020865,%2020902,%2020939,%2020976,%2021013,%2021050,%2021087,"
    "%2021124,%2021161,%2021198,%2021235,%2021272,%2021309,%2021346,%2021383,%2021420,%2021457,%2021494,"
    "%2021531,%2021568,%2021605,%2021642,%2021679,%2021716,%2021753,%2021790,%2021827";
#endif

namespace {
const char* const FixedSettingsPath = "/settings/fix/settings.ini";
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

TLirraSettings::TLirraSettings(TComponent* owner, TLirraSettingsPlaces places)
    : TComponent(owner),
      Places(std::move(places)),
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
    FUserSettings->SetOptionsFileName(Places.UserSettingsFile);
    FUserSettings->LoadSettings();
}

void TLirraSettings::LoadFixedSettings()
{
    FFixedSettings->SetOptionsFileName(FixedSettingsFile());
    FFixedSettings->LoadSettings();
}

std::string TLirraSettings::FixedSettingsFile() const
{
    return Places.ProgramFolder + Places.SettingsFileName;
}

std::string TLirraSettings::DownloadFile() const
{
    return FixedSettingsFile() + ".tmp";
}

void TLirraSettings::DownloadFixedSettings()
{
    if (FHttpClient != nullptr) {
        FHttpClient->Abort();
        FreeHttpClient();
    }
    CreateHttpClient();
    FHttpClient->URL = Places.SiteUrl + FixedSettingsPath;
    FHttpClient->InactivityTimeout = DownloadTimeout;
    const std::string temporary = DownloadFile();
    CloseDownloadStream();
    if (FileExists(temporary))
        DeleteFileAt(temporary);
    try {
        // Held for this download alone: a second copy of the program cannot open it and
        // skips its own download instead of writing into this one.
        FDownloadStream = std::make_unique<TFileStream>(temporary, TFileMode::Create, TFileShare::Exclusive);
    } catch (const EFCreateError&) {
        // A program folder we cannot write to, or another copy downloading: there is nowhere
        // to put a fresh copy.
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
    // The data reaches the disk before any name points at it.
    const bool flushed = FDownloadStream != nullptr && FDownloadStream->Flush();
    CloseDownloadStream();
    const std::string settingsFile = FixedSettingsFile();
    const std::string temporary = DownloadFile();
    // One replacing move, itself on the disk before it returns: Settings.ini is never missing
    // and never names data that is not there, whenever the process or the power ends.
    if (ErrCode == 0 && FHttpClient->StatusCode() == 200 && flushed
        && MoveFileExA(temporary.c_str(), settingsFile.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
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
