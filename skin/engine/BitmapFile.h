#pragma once
// The layout of a bitmap file (BMP) read from outside, checked before the platform sees it:
// every offset and size it states must lie inside the file, and the picture inside the
// largest size a skin may use.

#include <cstddef>
#include <cstdint>

struct TBitmapLayout {
    bool Valid = false;
    int Width = 0;
    // Positive: the rows are stored bottom-up, as most files do.
    int Height = 0;
    // Where the header with the colour table starts, and where the pixels start.
    size_t InfoOffset = 0;
    size_t BitsOffset = 0;
};

TBitmapLayout ReadBitmapLayout(const uint8_t* data, size_t size);
