#include "UltraSystem.h"

#include <cstddef>

#include "FileSystem.h"

namespace {
unsigned char UpperAsciiLetter(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 'a' && byte <= 'z' ? static_cast<unsigned char>(byte - ('a' - 'A')) : byte;
}
} // namespace

std::string TUltraSysUtils::IncludeTrailingBackslash(const std::string& path)
{
    if (path.empty() || path.back() == '\\')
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
    std::string result = text;
    for (char& c : result) {
        switch (c) {
        case '"':
        case '*':
        case '/':
        case '<':
        case '>':
        case '?':
        case '|':
            c = ' ';
            break;
        default:
            break;
        }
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
        const int difference = UpperAsciiLetter(a[i]) - UpperAsciiLetter(b[i]);
        if (difference != 0)
            return difference;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}
