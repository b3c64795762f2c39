// Upgrade information files from a server: every value is a piece of the text, and versions and
// dates compare consistently whatever the bytes are.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "InfoFile.h"

namespace {

bool HasControlByte(const std::string& text)
{
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 32)
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);

    for (const std::string& url : GetInfoFiles(text)) {
        Require(!url.empty() && !HasControlByte(url));
        Require(text.find(url) != std::string::npos);
    }
    const std::string message = GetInfoValue(text, "message", true);
    Require(message.find('}') == std::string::npos && text.find(message) != std::string::npos);
    const TupUpgradeMethod method = GetInfoMethod(text);
    Require(method == umSelfUpgrade || method == umUseExternalSetup || method == umRedirectToURL);

    // A version is never newer than itself, and of two versions at most one is the newer.
    const std::string version = GetInfoValue(text, "version", false);
    Require(!HasControlByte(version));
    Require(!IsNewerVersion(text, byNumber, version));
    const std::string other = text.substr(size / 2);
    if (!HasControlByte(other))
        Require(!(IsNewerVersion(text, byNumber, other) && IsNewerVersion("#version=" + other, byNumber, version)));

    // A date reads as a day that writes and reads back as itself.
    const std::string date = GetInfoValue(text, "date", false);
    const double day = InfoDateToDateTime(date);
    const std::string written = DateToInfoDate(day);
    Require(written.size() == 10 && InfoDateToDateTime(written) == day);
    return 0;
}
