// Loads arbitrary bytes as link-object records (a plain node, a module and a text index) and
// checks that what was loaded saves to records that load and save again to the same bytes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "FuzzCheck.h"
#include "UltraLibrary.h"
#include "UltraLinkStream.h"
#include "UltraLinkTextIndex.h"

namespace {
using Bytes = std::vector<uint8_t>;

template <class T>
Bytes LoadAndSave(Bytes bytes)
{
    TUltraStream source(nullptr);
    source.OpenStream(std::make_unique<TMemoryStream>(std::move(bytes)));
    T node(nullptr);
    node.LoadFromStream(source);
    auto saved = std::make_unique<TMemoryStream>();
    TMemoryStream& memory = *saved;
    TUltraStream target(nullptr);
    target.OpenStream(std::move(saved));
    node.SaveToStream(target);
    Require(!target.WriteFailed());
    return memory.Bytes();
}

template <class T>
void CheckRoundTrip(const uint8_t* data, size_t size)
{
    const Bytes first = LoadAndSave<T>(Bytes(data, data + size));
    Require(LoadAndSave<T>(first) == first);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const TUltraLibrary library;
    CheckRoundTrip<TUltraLinkObject>(data, size);
    CheckRoundTrip<TUltraLinkModule>(data, size);
    CheckRoundTrip<TUltraLinkTextIndex>(data, size);
    return 0;
}
