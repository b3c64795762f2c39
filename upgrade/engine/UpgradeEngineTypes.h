#pragma once
// Settings and event types of the upgrade engine.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "InfoFile.h"

class TComponent;

enum TupMiscFilesUpgradeBehavior { mfuAlwaysDownload, mfuOnlyIfSizeDifferent };

// The situations the engine reports to the user itself; the values are the set's bits.
enum TupUpgradeShowMessage : uint8_t {
    mAskUpgrade = 1,
    mConnLost = 2,
    mHostUnreachable = 4,
    mLostFile = 8,
    mNoInfoFile = 16,
    mNoUpdateAvailable = 32,
    mPasswordRequest = 64
};

class TupUpgradeShowMessages {
public:
    constexpr TupUpgradeShowMessages() = default;
    constexpr explicit TupUpgradeShowMessages(uint8_t bits) : FBits(bits & 0x7F) {}

    constexpr bool Contains(TupUpgradeShowMessage member) const { return (FBits & member) != 0; }
    constexpr uint8_t Value() const { return FBits; }

private:
    uint8_t FBits = 0;
};

// A description of an upgrade; the engine's own check takes everything from the information
// file instead.
struct TupUpgradeInfo {
    std::vector<std::string> Files;
    TupUpgradeMethod UpgradeMethod = umSelfUpgrade;
    std::string UpgradeMsg;
};

// Sizes are 64-bit: an announced length may pass 4 GB.
using TUPBeginUpgradeEvent = std::function<void(TComponent* Sender, const std::string& UpgradeMsg,
                                                TupUpgradeMethod UpgradeMethod,
                                                const std::vector<std::string>& Files, bool& CanUpgrade)>;
using TUPProgressEvent = std::function<void(TComponent* Sender, const std::string& FileURL, uint64_t FileSize,
                                            uint64_t BytesRead, uint32_t ElapsedTime, int32_t EstimatedTimeLeft,
                                            uint8_t PercentsDone, uint8_t TotalPercentsDone, float TransferRate)>;
using TUPFileStartEvent = std::function<void(TComponent* Sender, const std::string& FileURL, uint64_t FileSize,
                                             double FileTime, bool& CanUpgrade)>;
using TUPFileDoneEvent = std::function<void(TComponent* Sender, const std::string& FileName)>;
using TUPHostUnreachableEvent =
    std::function<void(TComponent* Sender, const std::string& URL, const std::string& Hostname)>;
using TUPLostFileEvent =
    std::function<void(TComponent* Sender, const std::string& FileURL, int32_t ErrorCode, bool& ContinueUpgrade)>;
