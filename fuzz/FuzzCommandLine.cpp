// Splits arbitrary bytes as a process command line, parses the arguments and renders the
// text form, checking what must hold whatever the bytes are.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "UltraCmdLine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string commandLine(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> arguments = SplitCommandLine(commandLine);

    size_t characters = 0;
    for (const std::string& argument : arguments) {
        Require(!argument.empty());
        Require(argument.find('\0') == std::string::npos);
        characters += argument.size();
    }
    Require(characters <= size);

    TUltraCommandLine parsed(nullptr);
    parsed.ParseArguments(arguments);
    Require(parsed.Params().ParamCount() <= static_cast<int>(arguments.size()));
    for (int i = 0; i < parsed.Params().ParamCount(); ++i) {
        const TUltraCmdLineParam* param = parsed.Params().Param(i);
        Require(param != nullptr);
        Require(parsed.FindParam(param->Name) != nullptr);
    }

    // Every argument shows in the text form: a name gains "-", a value a space, and each
    // joiner adds four characters.
    const std::string text = parsed.CommandText();
    const size_t joiners = arguments.empty() ? 0 : arguments.size() - 1;
    size_t dashes = 0;
    for (const std::string& argument : arguments)
        dashes += argument[0] == '-' ? 0 : 1;
    Require(text.size() == characters + dashes + 4 * joiners);
    return 0;
}
