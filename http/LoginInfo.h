#pragma once
// The stored form of a user name and password ("LInfo"): one length byte N, then N bytes
// scrambled with N and a fixed key, the first of them the user name's length.

#include <cstdint>
#include <string>
#include <vector>

// User name and password together keep at most this many bytes; the password is cut first.
constexpr size_t MaxLoginInfoText = 254;

std::vector<uint8_t> EncodeLoginInfo(const std::string& userName, const std::string& password);
// Reads one record from the front of data. False, with the outputs untouched, when data ends
// before the record does; a user name length beyond the record reads as the whole record.
bool DecodeLoginInfo(const uint8_t* data, size_t size, std::string& userName, std::string& password);
