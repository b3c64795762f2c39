// Bitmap files named by a skin: the header walk must stay inside the file.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "BitmapFile.h"
#include "FuzzCheck.h"
#include "SkinFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A copy of exactly the input's size, so that the sanitizer sees any read past its end.
    const std::vector<uint8_t> file(data, data + size);
    const TBitmapLayout layout = ReadBitmapLayout(file.data(), file.size());
    if (!layout.Valid)
        return 0;
    Require(layout.Width >= 1 && layout.Width <= MaxSkinCoordinate);
    Require(layout.Height != 0 && std::abs(layout.Height) <= MaxSkinCoordinate);
    Require(layout.InfoOffset + 40 <= layout.BitsOffset && layout.BitsOffset <= size);
    // Every pixel byte the platform will copy is inside the file.
    const unsigned bits = file[28] | (static_cast<unsigned>(file[29]) << 8);
    const size_t stride = (static_cast<size_t>(layout.Width) * bits + 31) / 32 * 4;
    Require(stride * static_cast<size_t>(std::abs(layout.Height)) <= size - layout.BitsOffset);
    volatile uint8_t last = file[layout.BitsOffset + stride * static_cast<size_t>(std::abs(layout.Height)) - 1];
    (void)last;
    return 0;
}
