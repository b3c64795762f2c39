// The upgrade center's judgement of an offer's first URL and of version texts from the server.

#include <cstddef>
#include <cstdint>
#include <string>

#include "CenterRules.h"
#include "FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string url(reinterpret_cast<const char*>(data), size);
    if (IsOpenablePage(url)) {
        std::string scheme = url.substr(0, 8);
        for (char& c : scheme)
            c = static_cast<char>(c | 0x20);
        Require((scheme.compare(0, 7, "http://") == 0 && url.size() > 7) || (scheme == "https://" && url.size() > 8));
        for (const char c : url)
            Require(static_cast<unsigned char>(c) > ' ' && c != '"' && c != '\'' && c != 0x7F);
    }
    const std::string extension = OfferExtension(url);
    Require(extension.empty() || (extension[0] == '.' && extension.find_first_of("/\\:") == std::string::npos));
    if (IsProgramOffer(url))
        Require(extension.size() == 4);

    // Two version texts from the same bytes: the offer and the one kept before a restart.
    const std::string offered = url.substr(0, size / 2);
    const std::string stored = url.substr(size / 2);
    Require(SameVersion(offered, stored) == SameVersion(stored, offered));
    if (OfferAlreadyTried(offered, stored, "1.0.0.1"))
        Require(!stored.empty() && SameVersion(offered, stored));
    return 0;
}
