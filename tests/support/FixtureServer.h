#pragma once
// The test side of tests/support/fixture_server.py, which starts the test program and tells it
// where it listens. Its answers are scripted by the request path; see that file.

#include <cstdint>
#include <string>
#include <vector>

// "http://127.0.0.1:PORT" + path; the test fails when the program was not started by the server.
std::string FixtureUrl(const std::string& path);
// An address on 127.0.0.1 where nothing listens.
std::string ClosedPortUrl(const std::string& path);
// An address on 127.0.0.1 whose connections the server never accepts (until the next release).
std::string StalledPortUrl(const std::string& path);
// Lets every stopped answer (/stall) go on: the rest of its body follows; connections waiting
// on the stalled port are refused.
void ReleaseFixtureStalls();
// From now on the server answers a request for path as one for target (a path with its query)
// would be; an empty target removes the route. Returns the target path had before, or "".
std::string RouteFixturePath(const std::string& path, const std::string& target);
// The bytes the server generates for a body: the byte at offset i is i % 251.
std::vector<uint8_t> PatternBytes(size_t offset, size_t size);
// The raw requests the server received since the last reset, each ended by a "----" line.
// Text as it may stand in a query of a fixture address: bytes other than letters, digits and
// "-._~" percent-encoded.
std::string PercentEncoded(const std::string& text);

std::string FixtureRequests();
void ResetFixtureRequests();
