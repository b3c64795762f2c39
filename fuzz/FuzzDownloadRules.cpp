// Downloaded file names from URLs and the leading bytes of downloaded program files.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "DownloadRules.h"
#include "FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string name(reinterpret_cast<const char*>(data), size);
    if (IsSafeDownloadName(name)) {
        Require(!name.empty() && name != "." && name != "..");
        Require(name.find_first_of("<>:\"|?*\\/") == std::string::npos);
        for (const char c : name)
            Require(static_cast<unsigned char>(c) >= 32);
    }

    // A copy of exactly the input's length, so that a read past it is caught.
    const std::vector<uint8_t> head(data, data + size);
    if (IsPortableExecutable(head.data(), head.size())) {
        Require(size >= 64 && head[0] == 'M' && head[1] == 'Z');
        uint32_t offset = 0;
        std::memcpy(&offset, head.data() + 0x3C, sizeof offset);
        Require(offset <= size - 24 && std::memcmp(head.data() + offset, "PE\0\0", 4) == 0);
    }
    return 0;
}
