// A version text split into numbers and composed into titles.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "UltraVersionText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    TUltraVersionNumbers numbers;
    ParseVersionText(text, numbers);
    // Tokens hold digits only: a number or -1.
    for (const int32_t number : {numbers.MainVersion, numbers.SubVersion, numbers.SubVersionIndex, numbers.BuildNumber})
        Require(number >= -1);

    const std::string shortest = ComposeVersionTitle(numbers, {});
    const TUltraVersionOptions optionSets[] = {{voBuildNumber}, {voSubVersionIndex}, {voBuildNumber, voSubVersionIndex}};
    for (const TUltraVersionOptions& options : optionSets) {
        Require(ComposeVersionTitle(numbers, options).compare(0, shortest.size(), shortest) == 0);
        Require(ComposeTitle(text, numbers, options) == text + " v" + ComposeVersionTitle(numbers, options));
    }
    return 0;
}
