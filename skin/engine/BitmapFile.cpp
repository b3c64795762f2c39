/*
 * Checks a BMP file's headers before its bytes reach the platform. The little-endian 14-byte file
 * header and the info header after it are read field by field. The header size, planes, depth,
 * size and compression must be values the reader knows. The colour table, optional masks and pixel
 * rows must all lie before or inside the file's stated pixel offset and end. Only then is the
 * layout marked Valid; any failure returns the default, invalid layout.
 */
#include "BitmapFile.h"

#include <cstdlib>

#include "SkinFile.h"

namespace {
uint32_t Read32(const uint8_t* data)
{
    return static_cast<uint32_t>(data[0]) | (static_cast<uint32_t>(data[1]) << 8)
        | (static_cast<uint32_t>(data[2]) << 16) | (static_cast<uint32_t>(data[3]) << 24);
}

uint16_t Read16(const uint8_t* data)
{
    return static_cast<uint16_t>(data[0] | (data[1] << 8));
}

constexpr size_t FileHeaderSize = 14;
constexpr uint32_t PlainPixels = 0;
constexpr uint32_t MaskedPixels = 3;

bool KnownHeaderSize(uint32_t size)
{
    return size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

bool KnownDepth(unsigned bits)
{
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}
} // namespace

TBitmapLayout ReadBitmapLayout(const uint8_t* data, size_t size)
{
    TBitmapLayout layout;
    // 54 bytes is the file header plus the smallest, 40-byte info header, so every fixed field
    // read below lies inside the data.
    if (data == nullptr || size < FileHeaderSize + 40 || data[0] != 'B' || data[1] != 'M')
        return layout;
    const uint32_t bitsOffset = Read32(data + 10);
    const uint8_t* info = data + FileHeaderSize;
    const uint32_t headerSize = Read32(info);
    const auto width = static_cast<int32_t>(Read32(info + 4));
    const auto height = static_cast<int32_t>(Read32(info + 8));
    const unsigned bits = Read16(info + 14);
    const uint32_t compression = Read32(info + 16);
    const uint32_t colorsUsed = Read32(info + 32);
    // The planes field must be 1. A negative height means top-down rows, so only its magnitude is
    // limited.
    if (!KnownHeaderSize(headerSize) || Read16(info + 12) != 1 || !KnownDepth(bits) || width < 1
        || width > MaxSkinCoordinate || height == 0 || height < -MaxSkinCoordinate || height > MaxSkinCoordinate)
        return layout;
    // Only uncompressed pixels are taken, or bit-field masks at 16 or 32 bits per pixel.
    if (compression != PlainPixels && !(compression == MaskedPixels && (bits == 16 || bits == 32)))
        return layout;
    const uint32_t tableLimit = bits <= 8 ? (1u << bits) : 256u;
    if (colorsUsed > tableLimit)
        return layout;
    // A count of 0 means the full table for depths up to 8 bits, e.g. 256 entries at 8 bits;
    // deeper pictures then have no table.
    const uint64_t tableEntries = colorsUsed != 0 ? colorsUsed : (bits <= 8 ? (1u << bits) : 0u);
    // A 40-byte header is followed by three 4-byte masks when bit fields are used; the larger
    // headers hold the masks inside themselves.
    const uint64_t masks = compression == MaskedPixels && headerSize == 40 ? 12 : 0;
    const uint64_t headerEnd = FileHeaderSize + headerSize + masks + tableEntries * 4;
    // Rows are padded to 4 bytes, e.g. width 10 at 24 bits: 240 bits, (240 + 31) / 32 = 8 words,
    // 32 bytes.
    const uint64_t stride = (static_cast<uint64_t>(width) * bits + 31) / 32 * 4;
    const uint64_t pixelBytes = stride * static_cast<uint64_t>(std::abs(height));
    // bitsOffset is checked against size before size - bitsOffset is taken, so the subtraction
    // cannot wrap.
    if (headerEnd > bitsOffset || bitsOffset > size || pixelBytes > size - bitsOffset)
        return layout;
    layout.Valid = true;
    layout.Width = width;
    layout.Height = height;
    layout.InfoOffset = FileHeaderSize;
    layout.BitsOffset = bitsOffset;
    return layout;
}
