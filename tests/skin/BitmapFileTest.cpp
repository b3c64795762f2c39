// Bitmap file headers from outside: only files whose every stated offset and size lies inside
// the file, and whose picture is no larger than a skin may use, are taken.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "BitmapFile.h"

namespace {
// Defaults describe a well-formed 4 x 2 picture at 24 bits with a 40-byte info header.
// BitsOffsetShift moves the stated pixel offset away from where the pixels really start, and
// Truncate drops that many bytes from the end of the file.
struct Header {
    int32_t Width = 4;
    int32_t Height = 2;
    uint16_t Bits = 24;
    uint32_t Compression = 0;
    uint32_t ColorsUsed = 0;
    uint32_t HeaderSize = 40;
    int32_t BitsOffsetShift = 0;
    int32_t Truncate = 0;
};

// Writes the value low byte first. For example, 0x36 at offset 10 gives bytes 36 00 00 00.
void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    for (size_t i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

std::vector<uint8_t> MakeFile(const Header& h)
{
    // Colour table bytes are 4 per entry. The entry count is ColorsUsed when set, 2^Bits for
    // depths up to 8, and none above. For example, 8 bits gives 256 * 4 = 1024 bytes, and 4 bits
    // with 3 colours gives 12.
    const size_t table = (h.ColorsUsed != 0 ? h.ColorsUsed : (h.Bits <= 8 ? 1u << h.Bits : 0u)) * 4;
    // With Compression 3, three 4-byte masks follow the info header.
    const size_t masks = h.Compression == 3 ? 12 : 0;
    const size_t offset = 14 + h.HeaderSize + masks + table;
    // Rows are padded to 4 bytes: 4 pixels * 24 bits = 96, (96 + 31) / 32 = 3, * 4 = 12 bytes. A
    // width of zero or less counts as 1, so broken widths still yield a file.
    const size_t stride = (static_cast<size_t>(h.Width > 0 ? h.Width : 1) * h.Bits + 31) / 32 * 4;
    const size_t rows = static_cast<size_t>(h.Height < 0 ? -static_cast<int64_t>(h.Height) : h.Height);
    // At most 8 rows of pixels are stored, so a header claiming 100000 rows comes in a small file.
    const size_t pixels = rows <= 8 ? stride * rows : stride * 8;
    std::vector<uint8_t> bytes(offset + pixels, 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    // The pixel offset goes at byte 10. A shift of -4 points into the headers, and 1000 points
    // past the end.
    Put32(bytes, 10, static_cast<uint32_t>(static_cast<int64_t>(offset) + h.BitsOffsetShift));
    Put32(bytes, 14, h.HeaderSize);
    Put32(bytes, 18, static_cast<uint32_t>(h.Width));
    Put32(bytes, 22, static_cast<uint32_t>(h.Height));
    // Planes at 26 and bit count at 28. Width, height, compression and colours used sit at 18, 22,
    // 30 and 46 of the info header that starts at 14.
    bytes[26] = 1;
    bytes[28] = static_cast<uint8_t>(h.Bits);
    Put32(bytes, 30, h.Compression);
    Put32(bytes, 46, h.ColorsUsed);
    // For example, Truncate 1 removes the last pixel byte, so the pixels end one byte short.
    bytes.resize(bytes.size() - static_cast<size_t>(h.Truncate));
    return bytes;
}
} // namespace

TEST(BitmapFile, LayoutsOfGoodAndBrokenFiles)
{
    struct Case {
        const char* Name;
        Header File;
        bool Valid;
    };
    // Initializers fill Header fields in order. For example, {4, 2, 24, 0, 0, 40, -4} sets
    // HeaderSize 40 and BitsOffsetShift -4.
    const Case cases[] = {
        {"24 bits", {}, true},
        {"top-down", {4, -2}, true},
        {"8 bits with a full table", {4, 2, 8}, true},
        {"4 bits with 3 colours", {4, 2, 4, 0, 3}, true},
        {"32 bits with masks", {4, 2, 32, 3}, true},
        {"masks on 24 bits", {4, 2, 24, 3}, false},
        {"run-length compressed", {4, 2, 8, 1}, false},
        {"more colours than the depth has", {4, 2, 4, 0, 17}, false},
        {"zero width", {0, 2}, false},
        {"zero height", {4, 0}, false},
        {"negative width", {-4, 2}, false},
        {"wider than a skin may use", {5000, 2}, false},
        {"huge height", {4, 100000}, false},
        {"huge negative height", {4, -100000}, false},
        {"depth 7", {4, 2, 7}, false},
        {"unknown header size", {4, 2, 24, 0, 0, 44}, false},
        {"pixels start inside the header", {4, 2, 24, 0, 0, 40, -4}, false},
        {"pixels start past the end", {4, 2, 24, 0, 0, 40, 1000}, false},
        {"pixels cut short", {4, 2, 24, 0, 0, 40, 0, 1}, false},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> file = MakeFile(c.File);
        const TBitmapLayout layout = ReadBitmapLayout(file.data(), file.size());
        EXPECT_EQ(layout.Valid, c.Valid) << c.Name;
        if (layout.Valid) {
            // Sizes are compared only for accepted files. The top-down case expects its negative
            // height back as stated.
            EXPECT_EQ(layout.Width, c.File.Width) << c.Name;
            EXPECT_EQ(layout.Height, c.File.Height) << c.Name;
        }
    }
    // Null data and a 4-byte file are rejected before any header field is read.
    EXPECT_FALSE(ReadBitmapLayout(nullptr, 0).Valid);
    const uint8_t tiny[] = {'B', 'M', 0, 0};
    EXPECT_FALSE(ReadBitmapLayout(tiny, sizeof(tiny)).Valid);
}
