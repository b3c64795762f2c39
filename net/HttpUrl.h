#pragma once
// "http://host[:port][/path]" addresses as the socket HTTP client uses them.

#include <cstdint>
#include <string>

struct THttpUrl {
    std::string Host;
    uint16_t Port = 80;
    std::string Path = "/"; // path and query; never empty; the fragment is dropped
};

// False for anything but a plain http address with a host and a valid port.
bool ParseHttpUrl(const std::string& url, THttpUrl& result);
// host, or host:port when the port is not 80.
std::string HttpAuthority(const THttpUrl& url);
// The absolute address a Location header names, seen from base.
std::string ResolveHttpLocation(const THttpUrl& base, const std::string& location);
