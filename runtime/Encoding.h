#pragma once
// Conversion from UTF-16 to the system's single-byte code page, at the platform's edge.

#include <string>

std::string AnsiFromUtf16(const std::u16string& text);
