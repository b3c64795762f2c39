#pragma once
// The double-byte characters of the system code page: texts are walked character by character,
// never byte by byte, because the second byte of a character may look like "\" or "|".

// True when byte opens a two-byte character in the system code page.
bool IsLeadByte(char byte);
