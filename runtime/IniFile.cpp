/*
 * Builds typed reads and writes on ReadString and WriteString: integers use the INI integer
 * syntax, booleans are integers tested against zero, and floats go through strtod. TIniFile
 * supplies the text through the platform's private-profile calls on one file.
 */
#include "IniFile.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "Exceptions.h"
#include "IniInteger.h"

int32_t TCustomIniFile::ReadInteger(const std::string& section, const std::string& ident, int32_t defaultValue)
{
    // Reading with an empty default means a missing key and an unparsable value both fall back to
    // defaultValue.
    return IniStrToIntDef(ReadString(section, ident, std::string()), defaultValue);
}

void TCustomIniFile::WriteInteger(const std::string& section, const std::string& ident, int32_t value)
{
    WriteString(section, ident, std::to_string(value));
}

bool TCustomIniFile::ReadBool(const std::string& section, const std::string& ident, bool defaultValue)
{
    // Any non-zero integer reads as true, while text such as "true" is not an integer and gives
    // the default.
    return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

void TCustomIniFile::WriteBool(const std::string& section, const std::string& ident, bool value)
{
    WriteInteger(section, ident, value ? 1 : 0);
}

double TCustomIniFile::ReadFloat(const std::string& section, const std::string& ident, double defaultValue)
{
    const std::string text = ReadString(section, ident, std::string());
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // Only a value parsed up to its last character counts, so "1.5x" and an empty string both give
    // the default.
    return text.empty() || *end != '\0' ? defaultValue : value;
}

void TCustomIniFile::WriteFloat(const std::string& section, const std::string& ident, double value)
{
    // Seventeen significant digits let the value read back as the same double.
    WriteString(section, ident, Format("%.17g", value));
}

std::string TIniFile::ReadString(const std::string& section, const std::string& ident, const std::string& defaultValue)
{
    char buffer[2048];
    const DWORD length = GetPrivateProfileStringA(section.c_str(), ident.c_str(), defaultValue.c_str(), buffer,
                                                  sizeof(buffer), FFileName.c_str());
    // The returned length bounds the copy to what the call wrote.
    return std::string(buffer, strnlen(buffer, length));
}

void TIniFile::WriteString(const std::string& section, const std::string& ident, const std::string& value)
{
    if (!WritePrivateProfileStringA(section.c_str(), ident.c_str(), value.c_str(), FFileName.c_str()))
        throw Exception(Format("Unable to write to %s", FFileName.c_str()));
}
