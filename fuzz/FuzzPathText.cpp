// Path texts in code page 936: the trailing-backslash rule, the blanking of invalid characters
// and the split into folder, name and extension, checked against the text's characters as
// found here on a road of their own.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FileSystem.h"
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

bool IsSingleOf(const std::string& text, const std::vector<bool>& starts, size_t position, const char* characters)
{
    return IsSingle(text, starts, position) && std::string(characters).find(text[position]) != std::string::npos;
}

// The folder ends at a delimiter character, the name holds none, the extension begins at the
// name's last "." character.
void CheckSplit(const std::string& text, const std::vector<bool>& starts)
{
    const std::string path = ExtractFilePath(text);
    const std::string name = ExtractFileName(text);
    Require(path + name == text);
    Require(path.empty() || IsSingleOf(text, starts, path.size() - 1, "\\/:"));
    Require(path.size() == text.size() || starts[path.size()]);
    for (size_t i = path.size(); i < text.size(); ++i)
        Require(!IsSingleOf(text, starts, i, "\\/:"));

    const std::string stem = ChangeFileExt(text, "");
    Require(stem.size() >= path.size() && text.compare(0, stem.size(), stem) == 0);
    for (size_t i = stem.size() + 1; i < text.size(); ++i)
        Require(!IsSingleOf(text, starts, i, "."));
    Require(stem.size() == text.size() || IsSingleOf(text, starts, stem.size(), "."));
    Require(ChangeFileExt(text, ".x") == stem + ".x");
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
    CheckSplit(text, starts);
    return 0;
}
