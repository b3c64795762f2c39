/*
 * TStream works out its size by seeking. TMemoryStream keeps its bytes in a vector with a position
 * that may lie past the end.
 */
#include "Stream.h"

#include <algorithm>
#include <cstring>

int64_t TStream::Size()
{
    // Saves the position, seeks to the end to learn the size and returns to where it was; this
    // relies on Seek returning the new position.
    const int64_t position = Position();
    const int64_t size = Seek(0, TSeekOrigin::End);
    Seek(position, TSeekOrigin::Beginning);
    return size;
}

int64_t TMemoryStream::Read(void* buffer, int64_t count)
{
    const int64_t available = static_cast<int64_t>(FBytes.size()) - FPosition;
    // With ten bytes at position 8, asking for 5 moves 2; a position past the end makes available
    // negative, so nothing moves.
    const int64_t moved = std::max<int64_t>(0, std::min(count, available));
    if (moved > 0)
        std::memcpy(buffer, FBytes.data() + FPosition, static_cast<size_t>(moved));
    FPosition += moved;
    return moved;
}

int64_t TMemoryStream::Write(const void* buffer, int64_t count)
{
    if (count <= 0)
        return 0;
    const size_t end = static_cast<size_t>(FPosition + count);
    // Writing past the end grows the vector and zero-fills the gap: four bytes, position 6, write
    // 2 gives eight bytes, with 4 and 5 zero.
    if (end > FBytes.size())
        FBytes.resize(end);
    std::memcpy(FBytes.data() + FPosition, buffer, static_cast<size_t>(count));
    FPosition += count;
    return count;
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin)
{
    int64_t base = 0;
    if (origin == TSeekOrigin::Current)
        base = FPosition;
    else if (origin == TSeekOrigin::End)
        base = static_cast<int64_t>(FBytes.size());
    // Clamped at 0 but not at the size, so seeking past the end is allowed.
    FPosition = std::max<int64_t>(0, base + offset);
    return FPosition;
}

void TMemoryStream::Clear()
{
    FBytes.clear();
    FPosition = 0;
}
