/*
 * Splits a version text into four numbers and composes "main.sub" titles from them.
 * ParseVersionText fills a TUltraVersionNumbers, and ComposeVersionTitle reads it back, adding the
 * sub-version index and the build number only when the options contain them. ComposeTitle puts the
 * program name and " v" in front of that title.
 */
#include "UltraVersionText.h"

#include <algorithm>

#include "AsciiText.h"
#include "Exceptions.h"
#include "UltraSystem.h"

void ParseVersionText(const std::string& text, TUltraVersionNumbers& numbers)
{
    // The separator is the first character that is not a digit. A text of digits only, or an empty
    // one, falls back to '.'. For "1, 2, 3, 4" it is ','.
    const auto firstOther = std::find_if(text.begin(), text.end(), [](char c) { return !IsAsciiDigit(c); });
    const char separator = firstOther != text.end() ? *firstOther : '.';

    // The text is cut at the first character that is neither a digit, a space nor the separator,
    // and its spaces are then removed. "1, 2, 3, 4" becomes "1,2,3,4", and "6.1 beta" becomes
    // "6.1".
    std::string rest(text.begin(), std::find_if(text.begin(), text.end(), [separator](char c) {
                         return !IsAsciiDigit(c) && c != ' ' && c != separator;
                     }));
    rest.erase(std::remove(rest.begin(), rest.end(), ' '), rest.end());

    const std::string separatorText(1, separator);
    // Fetch takes one separator-delimited field from rest for each of the four numbers, in order.
    // A field that StrToIntDef cannot read becomes -1.
    for (int32_t* number : {&numbers.MainVersion, &numbers.SubVersion, &numbers.SubVersionIndex, &numbers.BuildNumber})
        *number = TUltraText::StrToIntDef(TUltraSysUtils::Fetch(separatorText, rest), -1);
}

std::string ComposeVersionTitle(const TUltraVersionNumbers& numbers, const TUltraVersionOptions& options)
{
    // Main and sub version are always present. {6,1,0,1001} with both options gives "6.1.0 Build
    // 1001"; with neither it gives "6.1".
    std::string title = Format("%d.%d", numbers.MainVersion, numbers.SubVersion);
    if (options.count(voSubVersionIndex) != 0)
        title += Format(".%d", numbers.SubVersionIndex);
    if (options.count(voBuildNumber) != 0)
        title += Format(" Build %d", numbers.BuildNumber);
    return title;
}

std::string ComposeTitle(const std::string& programName, const TUltraVersionNumbers& numbers,
                         const TUltraVersionOptions& options)
{
    return programName + " v" + ComposeVersionTitle(numbers, options);
}
