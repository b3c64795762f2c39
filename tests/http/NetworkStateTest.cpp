/*
 * Checks IsInternetConnected against the Remote Connection value under the remote-access key of
 * HKEY_LOCAL_MACHINE. The NetworkState fixture opens or creates the key in SetUp and remembers
 * whether it made the key and which DWORD was there. TearDown restores that state from those
 * fields.
 */
#include <gtest/gtest.h>

#include "InternetUtilsWin.h"

namespace {

const char RemoteAccessKey[] = "System\\CurrentControlSet\\Services\\RemoteAccess";

// Gives the remote-access key a "Remote Connection" value for the test, and puts the registry
// back as it was afterwards.
class NetworkState : public testing::Test {
protected:
    void SetUp() override
    {
        DWORD disposition = 0;
        if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, RemoteAccessKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &FKey,
                            &disposition) != ERROR_SUCCESS)
            GTEST_SKIP() << "the remote-access key cannot be written here";
        FCreatedKey = disposition == REG_CREATED_NEW_KEY;
        DWORD size = sizeof(FSavedValue);
        // Only a value that fits a DWORD is saved. FHadValue decides whether TearDown writes it
        // back or deletes the value.
        FHadValue = RegQueryValueExA(FKey, "Remote Connection", nullptr, nullptr,
                                     reinterpret_cast<BYTE*>(&FSavedValue), &size) == ERROR_SUCCESS;
    }
    void TearDown() override
    {
        if (FKey == nullptr)
            return;
        if (FHadValue)
            SetValue(FSavedValue);
        else
            RegDeleteValueA(FKey, "Remote Connection");
        RegCloseKey(FKey);
        // Only a key this fixture created is deleted, and only after its handle is closed.
        if (FCreatedKey)
            RegDeleteKeyA(HKEY_LOCAL_MACHINE, RemoteAccessKey);
    }

    void SetValue(DWORD value)
    {
        ASSERT_EQ(RegSetValueExA(FKey, "Remote Connection", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                                 sizeof(value)),
                  ERROR_SUCCESS);
    }

    HKEY FKey = nullptr;
    bool FCreatedKey = false;
    bool FHadValue = false;
    DWORD FSavedValue = 0;
};

} // namespace

TEST_F(NetworkState, TheRemoteConnectionValueDecides)
{
    SetValue(1);
    EXPECT_TRUE(IsInternetConnected());
    SetValue(0);
    EXPECT_FALSE(IsInternetConnected());
    SetValue(2);
    // Only 1 counts as connected; 0 and 2 both read as not connected.
    EXPECT_FALSE(IsInternetConnected());
}

TEST_F(NetworkState, WithoutTheValueTheHostAddressDecides)
{
    RegDeleteValueA(FKey, "Remote Connection");
    // With no value present, the result follows HasNetworkAddress, whatever the network of the
    // host.
    EXPECT_EQ(IsInternetConnected(), HasNetworkAddress());
}
