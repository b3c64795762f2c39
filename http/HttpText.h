#pragma once
// Texts the transfer component reads from and writes into HTTP requests and answers.

#include <cstdint>
#include <string>

// A header value read as a 32-bit decimal integer; 0 when it is not one.
int32_t HeaderInteger(const std::string& text);
// A Content-Length value: a decimal count of bytes up to 2^63 - 1; 0 when it is not one.
uint64_t HeaderSize(const std::string& text);
// The realm of a server's authentication request: the text after the first equals sign that
// a double quote follows, without the text's last character; the whole text without one.
std::string AuthenticationRealm(const std::string& challenge);
// The "RANGE: bytes=" header line with its CR LF; empty when both ends are 0.
std::string RangeHeaderLine(int32_t startRange, int32_t endRange);
// The text of a connection status number.
const char* StatusChangeText(uint32_t status);
