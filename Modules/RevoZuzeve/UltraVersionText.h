#pragma once
// A version text split into four numbers, and the titles composed from them.

#include <cstdint>
#include <set>
#include <string>

enum TUltraVersionOption : uint8_t { voBuildNumber, voSubVersionIndex };
using TUltraVersionOptions = std::set<TUltraVersionOption>;

struct TUltraVersionNumbers {
    int32_t MainVersion = 0;
    int32_t SubVersion = 0;
    int32_t SubVersionIndex = 0;
    int32_t BuildNumber = 0;
};

// Sets the four numbers from a text such as "6.1.0.1001" or "1, 2, 3, 4": the first
// character that is not a digit separates the numbers; a missing or unreadable one is -1.
void ParseVersionText(const std::string& text, TUltraVersionNumbers& numbers);

// "6.1", with ".0" for the sub-version index and " Build 1001" for the build number as the
// options ask.
std::string ComposeVersionTitle(const TUltraVersionNumbers& numbers, const TUltraVersionOptions& options);
// The program name, " v" and the version title.
std::string ComposeTitle(const std::string& programName, const TUltraVersionNumbers& numbers,
                         const TUltraVersionOptions& options);
