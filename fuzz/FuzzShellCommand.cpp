// Registered shell commands as the registry may hold them.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "InternetUtils.h"

namespace {

bool HasOuterBlank(const std::string& text)
{
    return !text.empty() && (static_cast<unsigned char>(text.front()) <= ' ' ||
                             static_cast<unsigned char>(text.back()) <= ' ');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string command = text;
    const std::string parameters = SplitShellCommand(command);
    Require(!HasOuterBlank(command) && !HasOuterBlank(parameters));
    // Splitting only drops quotes, blanks and a comma; it never makes text up.
    Require(command.size() + parameters.size() <= text.size());
    return 0;
}
