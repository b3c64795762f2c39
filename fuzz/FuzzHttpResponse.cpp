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
    }
    THttpUrl base;
    if (ParseHttpUrl("http://h:81/dir/page?q", base)) {
        THttpUrl next;
        if (ParseHttpUrl(ResolveHttpLocation(base, text), next))
            Require(!next.Host.empty() && next.Port != 0 && !next.Path.empty() && next.Path[0] == '/');
    }
    return 0;
}
