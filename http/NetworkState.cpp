/*
 * Judges connectivity from the remote-access state recorded in the registry when there is one,
 * else from whether the host name resolves to an address other than the loopback one.
 */
#include "InternetUtilsWin.h"

#include <winsock.h>

#include "Registry.h"
#include "WinsockSession.h"

bool HasNetworkAddress()
{
    const TWinsockSession session;
    if (!session.Started())
        return false;
    // One byte less than the buffer is offered, so the zeroed last byte keeps the name terminated.
    char name[64] = {};
    if (gethostname(name, sizeof(name) - 1) != 0)
        return false;
    const hostent* host = gethostbyname(name);
    if (host == nullptr || host->h_addr_list == nullptr)
        return false;
    std::string address;
    // Each entry overwrites address, so only the last one listed is compared with the loopback
    // text.
    for (char** entry = host->h_addr_list; *entry != nullptr; ++entry) {
        in_addr value;
        memcpy(&value, *entry, sizeof(value));
        address = inet_ntoa(value);
    }
    return !address.empty() && address != "127.0.0.1";
}

bool IsInternetConnected()
{
    const TRegistryKey key(HKEY_LOCAL_MACHINE, "System\\CurrentControlSet\\Services\\RemoteAccess");
    if (!key.IsOpen())
        return HasNetworkAddress();
    DWORD value = 0;
    DWORD size = sizeof(value);
    if (RegQueryValueExA(key.Get(), "Remote Connection", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size)
        != ERROR_SUCCESS)
        return HasNetworkAddress();
    // Only a recorded 1 counts as connected; a missing or unreadable value falls back to the
    // address check.
    return value == 1;
}
