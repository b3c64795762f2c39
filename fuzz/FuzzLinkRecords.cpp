// Loads arbitrary bytes as link-object records: a plain node, a module and a text index.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "UltraLibrary.h"
#include "UltraLinkStream.h"
#include "UltraLinkTextIndex.h"

namespace {
template <class T>
void Load(const uint8_t* data, size_t size)
{
    TUltraStream stream(nullptr);
    stream.OpenStream(std::make_unique<TMemoryStream>(std::vector<uint8_t>(data, data + size)));
    T node(nullptr);
    node.LoadFromStream(stream);
    TUltraStream copy(nullptr);
    copy.OpenStream(std::make_unique<TMemoryStream>());
    node.SaveToStream(copy);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const TUltraLibrary library;
    Load<TUltraLinkObject>(data, size);
    Load<TUltraLinkModule>(data, size);
    Load<TUltraLinkTextIndex>(data, size);
    return 0;
}
