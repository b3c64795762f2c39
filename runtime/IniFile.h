#pragma once
// Typed values stored under sections and idents. TCustomIniFile builds integers, booleans and
// floats on the text form; TIniFile keeps them in an INI file through the platform's
// private-profile functions.

#include <cstdint>
#include <string>

class TCustomIniFile {
public:
    virtual ~TCustomIniFile() = default;

    // A missing section or ident gives the default.
    virtual std::string ReadString(const std::string& section, const std::string& ident,
                                   const std::string& defaultValue) = 0;
    // Raises an Exception when the value cannot be stored.
    virtual void WriteString(const std::string& section, const std::string& ident, const std::string& value) = 0;

    // Decimal, "$" or "0x" hexadecimal; anything else gives the default.
    virtual int32_t ReadInteger(const std::string& section, const std::string& ident, int32_t defaultValue);
    virtual void WriteInteger(const std::string& section, const std::string& ident, int32_t value);
    bool ReadBool(const std::string& section, const std::string& ident, bool defaultValue);
    void WriteBool(const std::string& section, const std::string& ident, bool value);
    double ReadFloat(const std::string& section, const std::string& ident, double defaultValue);
    void WriteFloat(const std::string& section, const std::string& ident, double value);
};

class TIniFile : public TCustomIniFile {
public:
    explicit TIniFile(const std::string& fileName) : FFileName(fileName) {}

    const std::string& FileName() const { return FFileName; }

    // At most 2047 characters come back.
    std::string ReadString(const std::string& section, const std::string& ident,
                           const std::string& defaultValue) override;
    // Raises "Unable to write to <file>" when the platform refuses the write.
    void WriteString(const std::string& section, const std::string& ident, const std::string& value) override;

private:
    std::string FFileName;
};
