#pragma once
// Path and text helpers that keep no state.

#include <cstdint>
#include <string>

class TUltraSysUtils {
public:
    TUltraSysUtils() = delete;

    // The path with one "\" appended unless its last character is one; empty stays empty.
    // Texts are walked by characters of the system code page, whose second bytes may be "\".
    static std::string IncludeTrailingBackslash(const std::string& path);
    // True when the file can be opened for reading at this moment.
    static bool FileCanOpen(const std::string& fileName);
    // Cuts the text before the first separator out of source, together with the separator;
    // without a separator the whole source is taken and source becomes empty.
    static std::string Fetch(const std::string& separator, std::string& source);
    // Each of the characters " * / < > ? | becomes a space; the second byte of a double-byte
    // character is never taken for one.
    static std::string ReplaceInvalidPathChars(const std::string& text);
    // Makes sure that the directory path exists, after ReplaceInvalidPathChars; false when it
    // still does not (an empty path, a missing drive, a file in the way).
    static bool ForceDirectoryPath(const std::string& path);
};

class TUltraText {
public:
    TUltraText() = delete;

    // An optional sign and decimal digits; the default for anything else or out of range.
    static int32_t StrToIntDef(const std::string& text, int32_t defaultValue);
    // The text's characters, or null for an empty text (for calls where null means none).
    static const char* PCharOrNil(const std::string& text);
    // Byte-wise comparison with only a-z folded to upper case: negative, 0 or positive.
    static int32_t CompareText(const std::string& a, const std::string& b);
};
