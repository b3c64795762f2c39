// Header values a server sends to the transfer component: Content-Length, the status code and
// the authentication request.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "HttpText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const uint64_t length = HeaderSize(text);
    Require(length <= static_cast<uint64_t>(INT64_MAX));
    // A size is the decimal text itself, or 0.
    Require(length == 0 || std::to_string(length) == text.substr(text.find_first_not_of('0')));

    const int32_t status = HeaderInteger(text);
    Require(status == 0 || text.find_first_not_of("+-0123456789") == std::string::npos);

    const std::string realm = AuthenticationRealm(text);
    Require(realm.size() <= text.size());
    Require(text.find(realm) != std::string::npos);
    return 0;
}
