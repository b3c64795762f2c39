#include "FixtureServer.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>

#ifdef _WIN32
#include <winsock2.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {
// An unset or empty variable counts as missing; the test is marked failed but keeps running with
// an empty result.
std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        ADD_FAILURE() << name << " is not set: run this test program through tests/support/fixture_server.py";
        return {};
    }
    return value;
}

#ifdef _WIN32
using TSocket = SOCKET;
using TSendLength = int;
void CloseSocket(TSocket s) { closesocket(s); }
// Winsock must be started before any socket call and cleaned up afterwards; each ControlGet holds
// one of these for its whole run.
struct TSocketLibrary {
    TSocketLibrary()
    {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
    }
    ~TSocketLibrary() { WSACleanup(); }
};
#else
using TSocket = int;
using TSendLength = size_t;
void CloseSocket(TSocket s) { close(s); }
struct TSocketLibrary {};
#endif

// A plain GET to the fixture server itself, independent of the client code under test.
std::string ControlGet(const std::string& path)
{
    // Declared first, so it is destroyed only after the socket has been closed.
    [[maybe_unused]] const TSocketLibrary library;
    const std::string base = Environment("VOKARO_FIXTURE_URL");
    const int port = std::atoi(base.substr(base.rfind(':') + 1).c_str());
    const TSocket s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string answer;
    if (connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        // With HTTP/1.0 the server closes the connection after its answer, and that close ends the
        // recv loop.
        const std::string request = "GET " + path + " HTTP/1.0\r\n\r\n";
        send(s, request.data(), static_cast<TSendLength>(request.size()), 0);
        char buffer[4096];
        // Reads until the peer closes (0) or an error occurs (-1).
        for (int n; (n = static_cast<int>(recv(s, buffer, sizeof buffer, 0))) > 0;)
            answer.append(buffer, static_cast<size_t>(n));
    }
    CloseSocket(s);
    const size_t body = answer.find("\r\n\r\n");
    EXPECT_NE(body, std::string::npos) << "no answer from the fixture server to " << path;
    // +4 skips the blank line itself.
    return body == std::string::npos ? std::string() : answer.substr(body + 4);
}
} // namespace

std::string FixtureUrl(const std::string& path)
{
    return Environment("VOKARO_FIXTURE_URL") + path;
}

std::string ClosedPortUrl(const std::string& path)
{
    return "http://127.0.0.1:" + Environment("VOKARO_FIXTURE_CLOSED_PORT") + path;
}

std::string StalledPortUrl(const std::string& path)
{
    // The server picks the stalled port and sends its number as the body.
    return "http://127.0.0.1:" + ControlGet("/__stalled-port") + path;
}

void ReleaseFixtureStalls()
{
    ControlGet("/__release");
}

std::string RouteFixturePath(const std::string& path, const std::string& target)
{
    // Both values are encoded, so a '&', '=' or '?' inside them cannot split the query.
    return ControlGet("/__route?path=" + PercentEncoded(path) + "&to=" + PercentEncoded(target));
}

std::vector<uint8_t> PatternBytes(size_t offset, size_t size)
{
    // The byte at index i is (offset + i) % 251; for offset 250 the bytes are 250, 0, 1, 2 and so
    // on.
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>((offset + i) % 251);
    return bytes;
}

std::string PercentEncoded(const std::string& text)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // isalnum takes the unsigned byte, because a negative char is undefined for it.
        if (isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += c;
        } else {
            out += '%';
            // High nibble, then low nibble: a space (0x20) becomes "%20".
            out += digits[byte >> 4];
            out += digits[byte & 15];
        }
    }
    return out;
}

std::string FixtureRequests()
{
    return ControlGet("/__requests");
}

void ResetFixtureRequests()
{
    ControlGet("/__reset");
}
