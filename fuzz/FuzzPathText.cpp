// Path texts in code page 936: the trailing-backslash rule and the blanking of invalid
// characters, checked against the text's characters as found here on a road of their own.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "UltraSystem.h"

namespace {
bool IsLead(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x81 && byte <= 0xFE;
}

// Whether each byte starts a character: a lead byte takes the next byte with it.
std::vector<bool> CharacterStarts(const std::string& text)
{
    std::vector<bool> starts(text.size(), false);
    bool trailExpected = false;
    for (size_t i = 0; i < text.size(); ++i) {
        starts[i] = !trailExpected;
        trailExpected = !trailExpected && IsLead(text[i]);
    }
    return starts;
}

// A character of one byte at position.
bool IsSingle(const std::string& text, const std::vector<bool>& starts, size_t position)
{
    return starts[position] && (position + 1 == text.size() || starts[position + 1]);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<bool> starts = CharacterStarts(text);

    const std::string blanked = TUltraSysUtils::ReplaceInvalidPathChars(text);
    Require(blanked.size() == text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const bool invalid = IsSingle(text, starts, i) && std::string("\"*/<>?|").find(text[i]) != std::string::npos;
        Require(blanked[i] == (invalid ? ' ' : text[i]));
    }

    const std::string withBackslash = TUltraSysUtils::IncludeTrailingBackslash(text);
    const bool endsWithBackslash = !text.empty() && text.back() == '\\' && IsSingle(text, starts, text.size() - 1);
    Require(withBackslash == (text.empty() || endsWithBackslash ? text : text + '\\'));
    // A lead byte cut off at the end pairs with the appended backslash; any other text ends
    // in a backslash of its own now.
    const bool endsInCutLead = !text.empty() && starts.back() && IsLead(text.back());
    Require(endsInCutLead || TUltraSysUtils::IncludeTrailingBackslash(withBackslash) == withBackslash);
    return 0;
}
