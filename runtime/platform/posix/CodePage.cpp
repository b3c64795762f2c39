#include "CodePage.h"

// The client's systems run code page 936, whose lead bytes are 0x81 to 0xFE; the native build
// follows that rule so that the character walks are tested and fuzzed here as they run there.
bool IsLeadByte(char byte)
{
    const auto value = static_cast<unsigned char>(byte);
    return value >= 0x81 && value <= 0xFE;
}
