#pragma once
// The head of an HTTP answer: the status line and the headers the client acts on.

#include <cstdint>
#include <string>

struct THttpResponseHead {
    int Status = 0;
    std::string Location;
    int64_t ContentLength = -1;    // -1: not given (the body ends with the connection)
    bool LengthUnreadable = false; // given, but not one decimal number ("500, 500", "-5", ...)
    std::string TransferEncoding;  // in lower case; empty when not given

    // The body comes as it is: no transfer encoding, or "identity".
    bool PlainBody() const { return TransferEncoding.empty() || TransferEncoding == "identity"; }
};

// The length of the head in data, up to and including the empty line that ends it; 0 while
// that line has not arrived.
size_t HttpResponseHeadLength(const std::string& data);
// False when head does not start with a valid status line.
bool ParseHttpResponseHead(const std::string& head, THttpResponseHead& result);
