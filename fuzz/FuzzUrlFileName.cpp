// URLs from the upgrade information file: their file names, and the addresses a browser may open.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "InternetUtils.h"

namespace {
// The single-byte characters of text in code page 936 (a lead byte takes the next byte with it).
std::vector<bool> SingleByteCharacters(const std::string& text)
{
    std::vector<bool> single(text.size(), false);
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x81 && byte <= 0xFE && i + 1 < text.size())
            ++i;
        else
            single[i] = true;
    }
    return single;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string url(reinterpret_cast<const char*>(data), size);
    const std::vector<bool> urlSingle = SingleByteCharacters(url);
    const std::string name = ExtractURLFileName(url);
    Require(url.size() >= name.size() && url.compare(url.size() - name.size(), name.size(), name) == 0);
    const size_t nameStart = url.size() - name.size();
    for (size_t i = nameStart; i < url.size(); ++i)
        Require(!urlSingle[i] || std::string("/\\:").find(url[i]) == std::string::npos);
    Require(nameStart == 0 || (urlSingle[nameStart - 1] && std::string("/\\:").find(url[nameStart - 1]) != std::string::npos));

    const std::string browsable = BrowsableURL(url);
    Require(browsable.empty() || browsable.find("://") != std::string::npos);
    // Nothing that could end the browser's one argument or its command line.
    for (const char c : browsable)
        Require(c != '"' && static_cast<unsigned char>(c) >= ' ' && c != '\x7F');
    if (!browsable.empty()) {
        const std::string argument = BrowserArgument(browsable);
        Require(argument.size() >= browsable.size() + 2 && argument.front() == '"' && argument.back() == '"');
        // The closing quote is not escaped: an even number of backslash characters stands
        // before it, and the address itself comes through as it was.
        const std::vector<bool> single = SingleByteCharacters(argument);
        size_t backslashes = 0;
        for (size_t i = argument.size() - 1; i > 0 && single[i - 1] && argument[i - 1] == '\\'; --i)
            ++backslashes;
        Require(backslashes % 2 == 0);
        Require(argument.compare(1, browsable.size(), browsable) == 0);
    }
    return 0;
}
