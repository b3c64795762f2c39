// URLs from the upgrade information file: their file names, and the addresses a browser may open.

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

    const std::string browsable = BrowsableURL(url);
    Require(browsable.empty() || browsable.find("://") != std::string::npos);
    // Nothing that could end the browser's one argument or its command line.
    for (const char c : browsable)
        Require(c != '"' && static_cast<unsigned char>(c) >= ' ' && c != '\x7F');
    if (!browsable.empty()) {
        const std::string argument = BrowserArgument(browsable);
        Require(argument.size() >= browsable.size() + 2 && argument.front() == '"' && argument.back() == '"');
        // The closing quote is not escaped: an even number of backslashes stands before it.
        size_t backslashes = 0;
        for (size_t i = argument.size() - 1; i > 0 && argument[i - 1] == '\\'; --i)
            ++backslashes;
        Require(backslashes % 2 == 0);
    }
    return 0;
}
