/*
 * Records ModernDocumentMode as a value named after the running program's file name, without its
 * folder, under the current user's browser-emulation key.
 */
#include "BrowserEmulation.h"

#include <windows.h>

#include <string>

#include "FileSystem.h"
#include "Process.h"
#include "Registry.h"

namespace {
constexpr const char* EmulationKey =
    "Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\FEATURE_BROWSER_EMULATION";
} // namespace

bool DeclareModernDocumentMode()
{
    const std::string name = ExtractFileName(ProgramFileName());
    // No name means no value name to write.
    if (name.empty())
        return false;
    TRegistryKey key(HKEY_CURRENT_USER, EmulationKey, KEY_SET_VALUE, true);
    return key.WriteInteger(name.c_str(), ModernDocumentMode);
}
