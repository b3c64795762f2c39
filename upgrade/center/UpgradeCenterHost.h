#pragma once
// What the upgrade center needs of the program that runs it: the exit flag, the names and
// places it works with, and a place in the user's settings for the offer it restarts for.

#include <string>

class IUpgradeCenterHost {
public:
    virtual ~IUpgradeCenterHost() = default;

    // Set while the program ends; no check is scheduled then.
    virtual bool Exiting() const = 0;
    virtual void SetExiting(bool exiting) = 0;
    // The program's display name, used as the captions of the center's windows.
    virtual std::string AppName() const = 0;
    // The service's site root: scheme and host, no path.
    virtual std::string SiteUrl() const = 0;
    // The running program's own file.
    virtual std::string ProgramPath() const = 0;
    // The version of the offer downloaded for the last restart; empty when there is none.
    virtual std::string StoredOffer() const = 0;
    virtual void StoreOffer(const std::string& version) = 0;
};
