#include "UltraSystem.h"

#include <cstddef>
#include <string_view>

#include "AsciiText.h"
#include "CodePage.h"
#include "FileSystem.h"

namespace {
// The byte length of the character at position: two for a lead byte with its second byte,
// one otherwise (a lead byte cut off at the end of the text stands alone).
size_t CharLength(const std::string& text, size_t position)
{
    return IsLeadByte(text[position]) && position + 1 < text.size() ? 2 : 1;
}

// Bytes above the ASCII range order after every letter.
unsigned char UpperAsciiByte(char c)
{
    return static_cast<unsigned char>(AsciiUpper(c));
}
} // namespace

std::string TUltraSysUtils::IncludeTrailingBackslash(const std::string& path)
{
    bool endsWithBackslash = false;
    for (size_t position = 0; position < path.size();) {
        const size_t length = CharLength(path, position);
        endsWithBackslash = length == 1 && path[position] == '\\';
        position += length;
    }
    if (path.empty() || endsWithBackslash)
        return path;
    return path + '\\';
}

std::string TUltraSysUtils::Fetch(const std::string& separator, std::string& source)
{
    // An empty separator occurs nowhere, so the whole source is taken.
    const size_t position = separator.empty() ? std::string::npos : source.find(separator);
    std::string head;
    if (position == std::string::npos) {
        head.swap(source);
        return head;
    }
    head = source.substr(0, position);
    source.erase(0, position + separator.size());
    return head;
}

std::string TUltraSysUtils::ReplaceInvalidPathChars(const std::string& text)
{
    static constexpr std::string_view invalid = "\"*/<>?|";
    std::string result = text;
    for (size_t position = 0; position < result.size();) {
        const size_t length = CharLength(result, position);
        if (length == 1 && invalid.find(result[position]) != std::string_view::npos)
            result[position] = ' ';
        position += length;
    }
    return result;
}

bool TUltraSysUtils::ForceDirectoryPath(const std::string& path)
{
    const std::string directory = ReplaceInvalidPathChars(path);
    // A level that cannot be created shows in the check that follows.
    ForceDirectories(directory);
    return DirectoryExists(directory);
}

int32_t TUltraText::StrToIntDef(const std::string& text, int32_t defaultValue)
{
    size_t position = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+'))
        position = 1;
    if (position == text.size())
        return defaultValue;
    // The magnitude may reach 2^31 only for a negative number.
    const int64_t limit = negative ? INT64_C(2147483648) : INT64_C(2147483647);
    int64_t magnitude = 0;
    for (; position < text.size(); ++position) {
        const char c = text[position];
        if (c < '0' || c > '9')
            return defaultValue;
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > limit)
            return defaultValue;
    }
    return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

const char* TUltraText::PCharOrNil(const std::string& text)
{
    return text.empty() ? nullptr : text.c_str();
}

int32_t TUltraText::CompareText(const std::string& a, const std::string& b)
{
    const size_t common = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < common; ++i) {
        const int difference = UpperAsciiByte(a[i]) - UpperAsciiByte(b[i]);
        if (difference != 0)
            return difference;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}
