/*
 * Reads keyed values from an upgrade information file, where a value follows a "#key=" marker or,
 * for a block, a "#key={" marker and runs to the next "}". Keys match without regard to ASCII
 * case, but each value is cut from the original text, so its bytes are kept as written. On top of
 * this, the file gathers the offered file addresses and picks the upgrade method from its first
 * character. It also decides whether the offered version or date is newer than the program's.
 * Dates are converted to and from month/day/year text; an unreadable date becomes today's local
 * date.
 */
#include "InfoFile.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "AsciiText.h"
#include "DateTime.h"
#include "IniInteger.h"
#include "LocalDate.h"

namespace {

// The text together with its folded copy, so that a run of look-ups folds it once.
class TInfoText {
public:
    explicit TInfoText(const std::string& text) : FText(text), FFolded(AsciiLowerCase(text)) {}

    std::string Value(const std::string& key, bool block) const
    {
        // Only the first occurrence of the marker counts. The offset found in the folded copy is
        // used on the original text, which relies on folding leaving every byte in place.
        const std::string marker = "#" + AsciiLowerCase(key) + (block ? "={" : "=");
        const size_t found = FFolded.find(marker);
        if (found == std::string::npos)
            return {};
        const size_t start = found + marker.size();
        // A plain value ends at the first control character, such as a line break, or at the end
        // of the text. A block ends at the next "}" and may span lines; without one it runs to the
        // end.
        const size_t end = block ? FText.find('}', start) : PlainValueEnd(start);
        return FText.substr(start, end == std::string::npos ? std::string::npos : end - start);
    }

private:
    size_t PlainValueEnd(size_t start) const
    {
        for (size_t i = start; i < FText.size(); ++i)
            if (static_cast<unsigned char>(FText[i]) < 32)
                return i;
        return std::string::npos;
    }

    // FText refers to the caller's string, so a TInfoText must not outlive it. Each function here
    // builds one for the length of a single call.
    const std::string& FText;
    const std::string FFolded;
};

// A number of a version or a date: blanks, an optional sign, then decimal digits or "$" or "0x"
// hexadecimal, and nothing after them. -1 reads as no number.
bool ReadInfoNumber(const std::string& text, int32_t& number)
{
    const size_t start = text.find_first_not_of(' ');
    // Leading blanks are skipped. A value that reads as -1 is refused, so it falls back to textual
    // comparison like any other non-number.
    return start != std::string::npos && TryIniStrToInt(text.substr(start), number) && number != -1;
}

// The first four "."-separated parts of a version, "0" for each part that is missing.
std::array<std::string, 4> VersionComponents(const std::string& version)
{
    std::array<std::string, 4> components;
    // The added "." makes the last part end at a dot as well: "2.5" splits into "2" and "5", then
    // "0", "0".
    std::string rest = version + ".";
    for (std::string& component : components) {
        const size_t dot = rest.find('.');
        if (dot == std::string::npos) {
            component = "0";
            continue;
        }
        component = rest.substr(0, dot);
        rest.erase(0, dot + 1);
    }
    return components;
}

bool IsNewerVersionNumber(const std::string& offered, const std::string& own)
{
    const std::array<std::string, 4> offeredComponents = VersionComponents(offered);
    const std::array<std::string, 4> ownComponents = VersionComponents(own);
    for (size_t i = 0; i < offeredComponents.size(); ++i) {
        int32_t offeredNumber = 0;
        int32_t ownNumber = 0;
        // std::string compares its bytes as unsigned values.
        if (!ReadInfoNumber(offeredComponents[i], offeredNumber) || !ReadInfoNumber(ownComponents[i], ownNumber))
            return offered.compare(own) > 0;
        if (offeredNumber != ownNumber)
            return offeredNumber > ownNumber;
    }
    // Equal in all four parts counts as not newer. Parts past the fourth are never looked at.
    return false;
}

} // namespace

std::string GetInfoValue(const std::string& text, const std::string& key, bool block)
{
    return TInfoText(text).Value(key, block);
}

std::vector<std::string> GetInfoFiles(const std::string& text)
{
    const TInfoText info(text);
    std::vector<std::string> files;
    for (const char* key : {"url", "url0"}) {
        std::string url = info.Value(key, false);
        if (!url.empty())
            files.push_back(std::move(url));
    }
    // Numbering carries on after however many of url and url0 were found. With only "url" present
    // the next key tried is "url2", and the first missing or empty number ends the list.
    for (size_t number = files.size() + 1;; ++number) {
        std::string url = info.Value("url" + std::to_string(number), false);
        if (url.empty())
            return files;
        files.push_back(std::move(url));
    }
}

bool IsNewerVersion(const std::string& text, TupUpgradeVersionControl control, const std::string& programVersion)
{
    if (control == byDate)
        return InfoDateToDateTime(GetInfoValue(text, "date", false)) > InfoDateToDateTime(programVersion);
    return IsNewerVersionNumber(GetInfoValue(text, "version", false), programVersion);
}

TupUpgradeMethod GetInfoMethod(const std::string& text)
{
    const std::string method = GetInfoValue(text, "method", false);
    if (method.empty())
        return umSelfUpgrade;
    // Only the first character decides, so "10" reads as method 1. Anything other than 1 or 2 is a
    // self-upgrade.
    switch (method[0]) {
    case '1':
        return umUseExternalSetup;
    case '2':
        return umRedirectToURL;
    default:
        return umSelfUpgrade;
    }
}

std::string DateToInfoDate(double date)
{
    // A negative date counts backwards with the time of day as a positive fraction, so the day
    // is the whole part either way.
    TDateParts parts;
    // Returns an empty string when the day falls outside what DecodeDateTime accepts.
    if (!DecodeDateTime(std::trunc(date), parts))
        return {};
    char text[16];
    // Month, day and four-digit year, each zero-padded to its width.
    std::snprintf(text, sizeof(text), "%02d/%02d/%04d", parts.Month, parts.Day, parts.Year);
    return text;
}

double InfoDateToDateTime(const std::string& text)
{
    const size_t first = text.find('/');
    // The first two slashes split month, day and year. The year part takes everything after the
    // second slash.
    const size_t second = first == std::string::npos ? std::string::npos : text.find('/', first + 1);
    TDateParts parts;
    double date = 0;
    if (second != std::string::npos && ReadInfoNumber(text.substr(0, first), parts.Month)
        && ReadInfoNumber(text.substr(first + 1, second - first - 1), parts.Day)
        && ReadInfoNumber(text.substr(second + 1), parts.Year) && EncodeDateTime(parts, date))
        return date;
    // A missing slash, a part that is not a number, or a date that does not exist all give today's
    // local date.
    return CurrentLocalDate();
}
