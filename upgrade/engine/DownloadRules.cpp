#include "DownloadRules.h"

#include <cstring>

#include "AsciiText.h"

namespace {

bool IsDeviceName(const std::string& name)
{
    // A device name stays one with an extension after it: "CON.txt" opens the console.
    const std::string stem = AsciiUpperCase(name.substr(0, name.find('.')));
    if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL")
        return true;
    return stem.size() == 4 && (stem.compare(0, 3, "COM") == 0 || stem.compare(0, 3, "LPT") == 0)
           && stem[3] >= '1' && stem[3] <= '9';
}

uint32_t ReadLittleEndian32(const uint8_t* bytes)
{
    return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8)
           | (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

} // namespace

bool IsSafeDownloadName(const std::string& name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    for (const char c : name)
        if (static_cast<unsigned char>(c) < 32 || std::strchr("<>:\"|?*\\/", c) != nullptr)
            return false;
    if (name.back() == '.' || name.back() == ' ')
        return false;
    return !IsDeviceName(name);
}

bool IsPortableExecutable(const uint8_t* head, size_t size)
{
    // The "MZ" header is 64 bytes; its last four give the offset of the "PE" signature, which
    // a file header of 20 bytes follows.
    constexpr size_t MzHeaderSize = 64;
    constexpr size_t SignatureAndFileHeader = 24;
    if (head == nullptr || size < MzHeaderSize || head[0] != 'M' || head[1] != 'Z')
        return false;
    const uint32_t offset = ReadLittleEndian32(head + 0x3C);
    if (offset < MzHeaderSize || offset > size || size - offset < SignatureAndFileHeader)
        return false;
    return std::memcmp(head + offset, "PE\0\0", 4) == 0;
}
