#pragma once
// Integer values as INI files and the registry store them as text: decimal with an optional
// sign, or hexadecimal after "$" or "0x"/"0X". Hexadecimal takes up to 32 bits, so "$FFFFFFFF"
// reads as -1.

#include <cstdint>
#include <string>

#include "AsciiText.h"

// False, with value untouched, for any text that is not such an integer or is out of range.
bool TryIniStrToInt(const std::string& text, int32_t& value);
// The value of text, or defaultValue when it is not an integer.
int32_t IniStrToIntDef(const std::string& text, int32_t defaultValue);
