// URLs from the upgrade information file, cut into host and file name.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "InternetUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string url(reinterpret_cast<const char*>(data), size);
    const std::string name = ExtractURLFileName(url);
    Require(name.find_first_of("/\\:") == std::string::npos);
    Require(url.size() >= name.size() && url.compare(url.size() - name.size(), name.size(), name) == 0);

    const std::string host = ExtractURLHost(url);
    Require(host.find_first_of("/?#\\@:") == std::string::npos);
    Require(WithURLScheme(url).find(host) != std::string::npos);

    const std::string browsable = BrowsableURL(url);
    Require(browsable.empty() || browsable.find("://") != std::string::npos);
    return 0;
}
