// Integer values of INI files and registry strings, as a server-supplied settings file holds them.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "IniInteger.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    int32_t value = 12345;
    const bool valid = TryIniStrToInt(text, value);
    Require(IniStrToIntDef(text, 12345) == value);
    if (!valid) {
        Require(value == 12345);
        return 0;
    }
    // A value that reads is made of a sign, a prefix and digits only.
    Require(!text.empty());
    for (const char c : text)
        Require((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == '$' || c == 'x'
                || c == 'X' || c == '-' || c == '+');
    // Decimal values survive the round trip through their text.
    const bool hexadecimal = text.find_first_of("$xX") != std::string::npos;
    if (!hexadecimal) {
        int32_t again = 0;
        Require(TryIniStrToInt(std::to_string(value), again) && again == value);
    }
    return 0;
}
