#include "BrowserEmulation.h"

#include <windows.h>

#include <string>
#include <vector>

#include "Registry.h"

namespace {
constexpr const char* EmulationKey =
    "Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\FEATURE_BROWSER_EMULATION";

std::string ProgramFileName()
{
    std::vector<char> path(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        if (length < path.size()) {
            const std::string full(path.data(), length);
            return full.substr(full.find_last_of("\\/") + 1);
        }
        path.resize(path.size() * 2);
    }
}
} // namespace

bool DeclareModernDocumentMode()
{
    const std::string name = ProgramFileName();
    if (name.empty())
        return false;
    TRegistryKey key(HKEY_CURRENT_USER, EmulationKey, KEY_SET_VALUE, true);
    return key.WriteInteger(name.c_str(), ModernDocumentMode);
}
