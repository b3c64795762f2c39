/*
 * Writes and reads the component's credentials as one "LInfo" record, using the encoding of
 * LoginInfo.
 */
#include "LoginComponent.h"

#include "LoginInfo.h"
#include "Stream.h"

void TupLoginComponent::WriteLoginInfo(TStream& stream) const
{
    const std::vector<uint8_t> record = EncodeLoginInfo(HTTPUsername, HTTPPassword);
    stream.Write(record.data(), static_cast<int64_t>(record.size()));
}

bool TupLoginComponent::ReadLoginInfo(TStream& stream)
{
    uint8_t record[256];
    // The first byte is the count N, so at most 255 bytes follow, which the 256-byte buffer holds
    // after it.
    if (stream.Read(record, 1) != 1)
        return false;
    const int64_t got = stream.Read(record + 1, record[0]);
    // A short read gives a size below 1 + N, which DecodeLoginInfo refuses.
    return DecodeLoginInfo(record, static_cast<size_t>(1 + got), HTTPUsername, HTTPPassword);
}
