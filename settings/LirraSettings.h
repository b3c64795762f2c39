#pragma once
// The client's settings: the fixed settings that the service's server supplies in
// Settings.ini beside the program, and the per-user settings.

#include <cstdint>
#include <memory>
#include <string>

#include "FileStream.h"
#include "HttpClient.h"
#include "UltraSettingBase.h"

// The player page the browser opens until the server's settings name another.
extern const char* const DefaultHomeUrl;

// Where the settings live and where fresh fixed settings come from; the program's shell hands
// them down.
struct TLirraSettingsPlaces {
    std::string ProgramFolder;    // with a trailing backslash: the fixed settings live here
    std::string SettingsFileName; // the fixed settings' file name in ProgramFolder
    std::string UserSettingsFile; // the per-user settings file
    std::string SiteUrl;          // the service's site root: scheme and host
};

class TLirraGeneralSetting : public TUltraSettingObject {
    VOKARO_CLASS_NAME(TLirraGeneralSetting)
public:
    explicit TLirraGeneralSetting(TComponent* owner);

    std::string HomeUrl;
    int32_t ClientWidth = 400;
    int32_t ClientHeight = 560;
    int32_t TitleBkgndColor = 0; // 0x00BBGGRR

    // A value that is not an integer reads as its default.
    void LoadSettings() override;
    void SaveSettings() override;
};

class TLirraFixedSettings : public TUltraSettingsObject {
    VOKARO_CLASS_NAME(TLirraFixedSettings)
public:
    explicit TLirraFixedSettings(TComponent* owner);

    TLirraGeneralSetting* General; // the one member
};

class TLirraUserSettings : public TUltraSettingsObject {
    VOKARO_CLASS_NAME(TLirraUserSettings)
public:
    explicit TLirraUserSettings(TComponent* owner) : TUltraSettingsObject(owner) {}
};

class TLirraSettings : public TComponent {
    VOKARO_CLASS_NAME(TLirraSettings)
public:
    TLirraSettings(TComponent* owner, TLirraSettingsPlaces places);
    // An unfinished download stops; its partial ".tmp" file stays until the next download.
    ~TLirraSettings() override;

    TLirraSettingsPlaces Places;
    // How long the download waits for a server that sends nothing.
    unsigned DownloadTimeout = 60000;

    TLirraUserSettings* UserSettings() const { return FUserSettings.get(); }
    TLirraFixedSettings* FixedSettings() const { return FFixedSettings.get(); }
    THttpClient* HttpClient() const { return FHttpClient.get(); }
    TFileStream* DownloadStream() const { return FDownloadStream.get(); }

    void LoadSettings();
    void LoadFixedSettings();
    // Starts fetching a fresh Settings.ini from the service's site into Settings.ini.tmp, which
    // it holds open for itself alone; it replaces Settings.ini when it arrives whole with
    // status 200. When Settings.ini.tmp cannot be had (a program folder without room, or
    // another copy of the program downloading into it) nothing is fetched.
    void DownloadFixedSettings();
    void FixedSettingsRequestDone(TComponent* Sender, THttpRequest RqType, int ErrCode);

    void CreateHttpClient();
    void FreeHttpClient();
    void CloseDownloadStream();

private:
    std::string FixedSettingsFile() const;
    std::string DownloadFile() const;

    std::unique_ptr<TLirraUserSettings> FUserSettings;
    std::unique_ptr<TLirraFixedSettings> FFixedSettings;
    std::unique_ptr<THttpClient> FHttpClient;
    std::unique_ptr<TFileStream> FDownloadStream;
};
