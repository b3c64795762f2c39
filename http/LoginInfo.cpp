/*
 * Encodes and decodes the "LInfo" record. Each byte after the count is XORed with a mask built
 * from the count and the key, so XORing with the same mask restores it.
 */
#include "LoginInfo.h"

#include <algorithm>

namespace {
constexpr uint8_t LoginInfoKey = 0x5A;
} // namespace

std::vector<uint8_t> EncodeLoginInfo(const std::string& userName, const std::string& password)
{
    const std::string user = userName.substr(0, MaxLoginInfoText);
    // The password gets only the room the user name left, so the texts total at most 254 bytes and
    // the count (1 plus that) fits one byte; user "ab" with password "cd" gives count 5 and a
    // 6-byte record.
    const std::string pass = password.substr(0, MaxLoginInfoText - user.size());
    const auto count = static_cast<uint8_t>(1 + user.size() + pass.size());
    const uint8_t mask = count ^ LoginInfoKey;
    std::vector<uint8_t> record{count, static_cast<uint8_t>(user.size() ^ mask)};
    for (const char c : user + pass)
        record.push_back(static_cast<uint8_t>(static_cast<uint8_t>(c) ^ mask));
    return record;
}

bool DecodeLoginInfo(const uint8_t* data, size_t size, std::string& userName, std::string& password)
{
    // Size is checked first, so size - 1 cannot wrap.
    if (size < 1 || size - 1 < data[0])
        return false;
    const uint8_t count = data[0];
    const uint8_t mask = count ^ LoginInfoKey;
    std::string text;
    for (size_t i = 1; i <= count; ++i)
        text.push_back(static_cast<char>(data[i] ^ mask));
    if (text.empty()) {
        userName.clear();
        password.clear();
        return true;
    }
    // The minimum keeps a stored length that is too large inside the text.
    const size_t userLength = std::min<size_t>(static_cast<uint8_t>(text[0]), text.size() - 1);
    userName = text.substr(1, userLength);
    password = text.substr(1 + userLength);
    return true;
}
