/*
 * Pure decisions for the upgrade center, with no window or state of their own: timing on wrapping
 * tick counts, reading an offer's first URL, progress percentages and comparing version texts.
 * Version comparisons all go through IsNewerVersion by number, so two texts count as equal when
 * neither is newer than the other.
 */
#include "CenterRules.h"

#include <cmath>

#include "InfoFile.h"

bool CheckDue(uint32_t now, uint32_t lastCheck, uint32_t interval)
{
    // Unsigned subtraction keeps a wrapped tick count correct: now 5 and lastCheck 0xFFFFFFFB give
    // a difference of 10.
    return static_cast<uint32_t>(now - lastCheck) > interval;
}

std::string OfferExtension(const std::string& url)
{
    const size_t dot = url.find_last_of('.');
    const size_t separator = url.find_last_of("/\\:");
    if (dot == std::string::npos || (separator != std::string::npos && dot < separator))
        return std::string();
    return url.substr(dot);
}

bool IsProgramOffer(const std::string& url)
{
    const std::string extension = OfferExtension(url);
    if (extension.size() != 4)
        return false;
    const char* expected = ".exe";
    for (size_t i = 0; i < 4; ++i)
        if ((extension[i] | 0x20) != expected[i])
            return false;
    return true;
}

namespace {

bool StartsWithIgnoringCase(const std::string& text, const char* prefix)
{
    size_t i = 0;
    for (; prefix[i] != '\0'; ++i)
        if (i >= text.size() || (text[i] | 0x20) != prefix[i])
            return false;
    return true;
}

} // namespace

bool IsOpenablePage(const std::string& url)
{
    const size_t schemeLength = StartsWithIgnoringCase(url, "http://")    ? 7
                                : StartsWithIgnoringCase(url, "https://") ? 8
                                                                           : 0;
    if (schemeLength == 0 || url.size() == schemeLength)
        return false;
    for (const char c : url) {
        const unsigned char byte = static_cast<unsigned char>(c);
        // The page is later passed as one quoted argument, so a quote or a blank inside it must
        // not reach the browser.
        if (byte <= ' ' || byte == 0x7F || c == '"' || c == '\'')
            return false;
    }
    return true;
}

int ProgressPosition(uint64_t fileSize, uint64_t bytesRead)
{
    // A zero size gives 0 instead of dividing by zero, and a read past the size stays at 100.
    if (fileSize == 0)
        return 0;
    if (bytesRead >= fileSize)
        return 100;
    // Rounded to the nearest whole percent: 1 of 3 bytes gives 33, 2 of 3 give 67.
    return static_cast<int>(std::lround(static_cast<double>(bytesRead) / static_cast<double>(fileSize) * 100));
}

namespace {

bool IsNewerNumber(const std::string& offered, const std::string& own)
{
    // The number is wrapped in a one-line info text so that IsNewerVersion finds it under
    // "version"; the line end closes the value.
    return IsNewerVersion("#version=" + offered + "\n", byNumber, own);
}

} // namespace

bool SameVersion(const std::string& first, const std::string& second)
{
    return !IsNewerNumber(first, second) && !IsNewerNumber(second, first);
}

bool OfferAlreadyTried(const std::string& offered, const std::string& stored, const std::string& running)
{
    return !stored.empty() && SameVersion(offered, stored) && !IsNewerNumber(running, stored);
}

bool StoredOfferInstalled(const std::string& stored, const std::string& running)
{
    return !stored.empty() && running != UnreadableVersion && !IsNewerNumber(stored, running);
}
