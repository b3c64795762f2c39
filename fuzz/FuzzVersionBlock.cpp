// The walk of a version-resource block over arbitrary bytes, checking what must hold
// whatever the bytes are.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "FuzzCheck.h"
#include "UltraVersionBlock.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The walk wants its data on a 4-byte boundary; a heap block of exactly size bytes is on
    // one, and lets the sanitizer see any read past its end.
    const auto copy = std::make_unique<uint8_t[]>(size);
    if (size != 0)
        std::memcpy(copy.get(), data, size);
    const TUltraVersionBlock block(copy.get(), size);

    size_t firstTableEntries = 0;
    for (const TUltraVersionEntry& entry : block.Entries()) {
        Require(entry.Table >= 0 && static_cast<size_t>(entry.Table) < block.Tables().size());
        Require(entry.Text.find('=') != std::string::npos);
        firstTableEntries += entry.Table == 0 ? 1 : 0;
    }
    Require(block.SelectedEntries().size() == firstTableEntries);
    Require(block.FixedFileInfo() != nullptr || (block.Entries().empty() && block.Translations().empty()));
    for (int key = 1; key <= 12; ++key)
        Require(block.GetValue(static_cast<TUltraVersionKey>(key)).empty() || !block.SelectedEntries().empty());
    return 0;
}
