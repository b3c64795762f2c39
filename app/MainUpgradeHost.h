#pragma once
// The program's side of the upgrade center: the exit flag, the names and paths it works with,
// and the offer of the last restart kept in the user's settings file.

#include "UpgradeCenterHost.h"

class TMainUpgradeHost : public IUpgradeCenterHost {
public:
    bool Exiting() const override;
    void SetExiting(bool exiting) override;
    std::string AppName() const override;
    std::string SiteUrl() const override;
    std::string ProgramPath() const override;
    std::string StoredOffer() const override;
    void StoreOffer(const std::string& version) override;
};

// The host of the one center; it lives as long as the process.
IUpgradeCenterHost& MainUpgradeHost();
