#pragma once
// The standard directories of the system and of the current user. Every non-empty path ends
// with "\".

#include <string>

#include "Component.h"

class TUltraDirectories : public TComponent {
    VOKARO_CLASS_NAME(TUltraDirectories)
public:
    using TComponent::TComponent;

    std::string CurrentDirectory() const;
    std::string WindowsDirectory() const;
    std::string SystemDirectory() const;
    std::string TempPath() const;
    // HKEY_LOCAL_MACHINE's ProgramFilesDir.
    std::string ProgramFiles() const;

    // The current user's shell folders, as the registry's Shell Folders key names them.
    std::string ApplicationData() const { return SpecialFolder(0); }
    std::string Cache() const { return SpecialFolder(1); }
    std::string Cookies() const { return SpecialFolder(2); }
    std::string Desktop() const { return SpecialFolder(3); }
    std::string Favorites() const { return SpecialFolder(4); }
    std::string Fonts() const { return SpecialFolder(5); }
    std::string History() const { return SpecialFolder(6); }
    std::string NetHood() const { return SpecialFolder(7); }
    std::string Personal() const { return SpecialFolder(8); }
    std::string Programs() const { return SpecialFolder(9); }
    std::string Recent() const { return SpecialFolder(10); }
    std::string SendTo() const { return SpecialFolder(11); }
    std::string StartMenu() const { return SpecialFolder(12); }
    std::string Startup() const { return SpecialFolder(13); }
    std::string Templates() const { return SpecialFolder(14); }

    // The all-users profile directory, without a trailing backslash; false when the platform
    // cannot tell. Raises Exception when the system lacks the function.
    static bool AllUsersProfileDirectory(std::string& path);

private:
    static std::string SpecialFolder(int index);
};
