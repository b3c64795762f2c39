// A version text split into numbers and composed into titles. The numbers are checked against
// the tokens of the text, found here on a road of their own.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "UltraVersionText.h"

namespace {
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The pieces between separators of the text's kept part: everything before the first byte
// that is neither a digit, a blank nor the separator (the first byte that is not a digit, or
// "."), with the blanks left out.
std::vector<std::string> Tokens(const std::string& text)
{
    char separator = '.';
    for (const char c : text) {
        if (!IsDigit(c)) {
            separator = c;
            break;
        }
    }
    std::vector<std::string> tokens(1);
    for (const char c : text) {
        if (IsDigit(c))
            tokens.back() += c;
        else if (c == ' ')
            continue;  // blanks go before the split, so a blank never separates
        else if (c == separator)
            tokens.emplace_back();
        else
            break;
    }
    return tokens;
}

// A token of digits as a number; -1 when it is empty or above the largest 32-bit number.
int32_t TokenValue(const std::string& token)
{
    const size_t firstSignificant = token.find_first_not_of('0');
    const std::string digits = firstSignificant == std::string::npos ? "0" : token.substr(firstSignificant);
    if (token.empty() || digits.size() > 10 || (digits.size() == 10 && digits > "2147483647"))
        return -1;
    return static_cast<int32_t>(std::stoll(digits));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    TUltraVersionNumbers numbers;
    ParseVersionText(text, numbers);
    const std::vector<std::string> tokens = Tokens(text);
    const int32_t parsed[] = {numbers.MainVersion, numbers.SubVersion, numbers.SubVersionIndex, numbers.BuildNumber};
    for (size_t i = 0; i < 4; ++i)
        Require(parsed[i] == (i < tokens.size() ? TokenValue(tokens[i]) : -1));

    const std::string shortest = ComposeVersionTitle(numbers, {});
    const TUltraVersionOptions optionSets[] = {{voBuildNumber}, {voSubVersionIndex}, {voBuildNumber, voSubVersionIndex}};
    for (const TUltraVersionOptions& options : optionSets) {
        Require(ComposeVersionTitle(numbers, options).compare(0, shortest.size(), shortest) == 0);
        Require(ComposeTitle(text, numbers, options) == text + " v" + ComposeVersionTitle(numbers, options));
    }
    return 0;
}
