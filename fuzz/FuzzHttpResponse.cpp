// What a server sends back to the socket HTTP client: the answer head and a Location address.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "HttpResponseHead.h"
#include "HttpUrl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const size_t headLength = HttpResponseHeadLength(text);
    Require(headLength <= text.size());
    THttpResponseHead head;
    if (ParseHttpResponseHead(text.substr(0, headLength == 0 ? text.size() : headLength), head)) {
        Require(head.Status >= 0 && head.Status <= 999);
        Require(head.ContentLength >= -1);
        Require(!head.LengthUnreadable || head.ContentLength == -1);
    }
    THttpUrl base;
    if (ParseHttpUrl("http://h:81/dir/page?q", base)) {
        const std::string resolved = ResolveHttpLocation(base, text);
        THttpUrl next;
        if (ParseHttpUrl(resolved, next))
            Require(!next.Host.empty() && next.Port != 0 && !next.Path.empty() && next.Path[0] == '/');
        // A reference without scheme or host stays on the base's host, with no dot segments
        // left in its path.
        const std::string reference = text.substr(0, text.find('#'));
        if (reference.find_first_of(":/?") == std::string::npos || reference[0] == '/' || reference[0] == '?') {
            if (reference.compare(0, 2, "//") != 0) {
                Require(resolved.compare(0, 12, "http://h:81/") == 0);
                const std::string path = resolved.substr(11, resolved.find('?') - 11) + "/";
                Require(path.find("/./") == std::string::npos && path.find("/../") == std::string::npos);
            }
        }
    }
    return 0;
}
