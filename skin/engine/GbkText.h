#pragma once
// Texts in the GBK code page cut to the platform's byte limits without splitting a
// double-byte character.

#include <string>

// The longest start of text that fits in maxBytes and ends on a character boundary. A lead
// byte (0x81-0xFE) starts a two-byte character; a lead byte without its trail is dropped.
std::string CutGbkText(const std::string& text, size_t maxBytes);
