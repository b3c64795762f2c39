// The self-upgrade helper's command line: whatever the bytes, the texts it forms stay inside
// their buffers and are pieces of the arguments.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "HelperCommand.h"

namespace {

bool IsGbkLeadByte(unsigned char c)
{
    return c >= 0x81 && c <= 0xFE;
}

std::string Text(const THelperText& text)
{
    Require(text.Length < HelperTextCapacity && text.Chars[text.Length] == '\0');
    return std::string(text.Chars, text.Length);
}

// Too large for the stack of a fuzzing run.
THelperCommand Command;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A process command line ends at its first zero byte.
    const std::string commandLine(reinterpret_cast<const char*>(data), size);
    const THelperRequest request = ReadHelperCommand(commandLine.c_str(), IsGbkLeadByte, Command);
    if (request != THelperRequest::Upgrade)
        return 0;

    const std::string tail = Text(Command.CommandTail);
    const std::string path = Text(Command.ProgramPath);
    const std::string dir = Text(Command.ProgramDir);
    const std::string args = Text(Command.RestartArgs);
    Require(!tail.empty() && tail.back() == ' ');
    Require(!path.empty() && tail.compare(0, path.size(), path) == 0);
    Require(path.find('"') == std::string::npos && args.find('"') == std::string::npos);
    Require(path.compare(0, dir.size(), dir) == 0 && (dir.empty() || dir.back() == '\\'));
    Require(path.size() + args.size() < tail.size());
    Require(args.empty() || tail.find(args, path.size()) != std::string::npos);
    Require(Command.SetupMode == (tail.size() >= 2 && tail[tail.size() - 2] == '1'));
    return 0;
}
