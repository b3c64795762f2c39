// Reads an upgrade information file by the client's own rules and prints what the client would
// find in it, one "name=value" line each, for the release tool to compare with what it wrote:
//   InfoFileCheck FILE [PROGRAM-VERSION...]
// prints version=, method= (0 self-upgrade, 1 setup program, 2 page), one url= per offered file,
// message-hex= (the message's bytes in hexadecimal), and for each program version
// newer-than-VERSION=yes|no as the client compares by number. Exit code 2 when FILE cannot be read.

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "InfoFile.h"

namespace {

std::string Hex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: InfoFileCheck FILE [PROGRAM-VERSION...]\n");
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "InfoFileCheck: cannot read %s\n", argv[1]);
        return 2;
    }
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::printf("version=%s\n", GetInfoValue(text, "version", false).c_str());
    std::printf("method=%d\n", static_cast<int>(GetInfoMethod(text)));
    for (const std::string& url : GetInfoFiles(text))
        std::printf("url=%s\n", url.c_str());
    std::printf("message-hex=%s\n", Hex(GetInfoValue(text, "message", true)).c_str());
    for (int i = 2; i < argc; ++i)
        std::printf("newer-than-%s=%s\n", argv[i], IsNewerVersion(text, byNumber, argv[i]) ? "yes" : "no");
    return 0;
}
