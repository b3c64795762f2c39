// The stored credentials record: any bytes decode inside the buffer, and whatever decodes
// encodes back to the same user name and password.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "LoginInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string user, password;
    if (!DecodeLoginInfo(data, size, user, password))
        return 0;
    Require(user.size() + password.size() <= MaxLoginInfoText);
    std::string againUser, againPassword;
    const auto record = EncodeLoginInfo(user, password);
    Require(DecodeLoginInfo(record.data(), record.size(), againUser, againPassword));
    Require(againUser == user && againPassword == password);
    return 0;
}
