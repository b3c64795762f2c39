/*
 * Turns the process's command line into a list of named parameters with their values, and back
 * into one joined text. SplitCommandLine cuts the raw text into arguments. ParseCommandLine drops
 * the program path and hands the rest to ParseArguments, which files each value under the most
 * recent parameter. The parameters are children of one unsorted TUltraCmdLineParam container, so
 * they stay in order and FindParam returns the first case-insensitive match.
 */
#include "UltraCmdLine.h"

#include "Process.h"
#include "UltraSystem.h"

TUltraCommandLine* GlobalCommandLine = nullptr;

namespace {
// Put between consecutive elements in CommandText, including between a parameter and each of its
// values.
const char* const ElementJoiner = "@@@@";

// Blanks and control characters; bytes from 0x80 up are ordinary characters.
bool IsSeparator(unsigned char c)
{
    return c != '\0' && c <= ' ';
}
} // namespace

TUltraCmdLineParam::TUltraCmdLineParam(TComponent* owner) : TUltraItemObject(owner)
{
}

int32_t TUltraCmdLineParam::Compare(const TUltraLinkObject* other) const
{
    const auto* param = dynamic_cast<const TUltraCmdLineParam*>(other);
    if (param == nullptr)
        return LinkNone;
    return TUltraText::CompareText(Name, param->Name);
}

void TUltraCmdLineParam::AssignTo(TComponent& dest) const
{
    auto* param = dynamic_cast<TUltraCmdLineParam*>(&dest);
    if (param == nullptr) {
        TComponent::AssignTo(dest);
        return;
    }
    TUltraItemObject::AssignTo(dest);
    param->Name = Name;
    param->Values = Values;
}

TUltraCmdLineParam* TUltraCmdLineParam::Param(int index) const
{
    return dynamic_cast<TUltraCmdLineParam*>(Items(index));
}

int TUltraCmdLineParam::IndexOfName(const std::string& name) const
{
    // A linear scan, because the container is unsorted; when a name repeats, the first one wins.
    for (int i = 0; i < ParamCount(); ++i) {
        const TUltraCmdLineParam* param = Param(i);
        if (param != nullptr && TUltraText::CompareText(param->Name, name) == 0)
            return i;
    }
    return -1;
}

TUltraCmdLineParam* TUltraCmdLineParam::NewParam()
{
    return new TUltraCmdLineParam(this);
}

int TUltraCmdLineParam::AddParam(TUltraCmdLineParam* param)
{
    if (param == nullptr)
        return -1;
    return Add(param);
}

TUltraCommandLine::TUltraCommandLine(TComponent* owner)
    : TUltraComponent(owner), FParams(new TUltraCmdLineParam(this))
{
}

void TUltraCommandLine::ParseCommandLine()
{
    FParams->Clear();
    std::vector<std::string> arguments = SplitCommandLine(ProcessCommandLine());
    // The first argument is the program path; with nothing after it, no parameter is made.
    if (arguments.size() > 1) {
        arguments.erase(arguments.begin());
        ParseArguments(arguments);
    }
}

void TUltraCommandLine::ParseArguments(const std::vector<std::string>& arguments)
{
    TUltraCmdLineParam* current = nullptr;
    for (const std::string& argument : arguments) {
        if (argument.empty())
            continue;
        // For a b -x 1 2: "a" names a parameter and "b" becomes its value, then "x" gets the
        // values "1" and "2".
        if (argument[0] != '-' && current != nullptr) {
            current->Values.push_back(argument);
            continue;
        }
        TUltraCmdLineParam* param = FParams->NewParam();
        // A lone "-" makes a parameter with an empty name.
        param->Name = argument[0] == '-' ? argument.substr(1) : argument;
        FParams->AddParam(param);
        current = param;
    }
}

TUltraCmdLineParam* TUltraCommandLine::FindParam(const std::string& name) const
{
    // A missing name gives -1, for which Param returns null.
    return FParams->Param(FParams->IndexOfName(name));
}

bool TUltraCommandLine::HasParam(const std::string& name) const
{
    return FindParam(name) != nullptr;
}

std::string TUltraCommandLine::CommandText() const
{
    std::string text;
    for (int i = 0; i < FParams->ParamCount(); ++i) {
        const TUltraCmdLineParam* param = FParams->Param(i);
        if (param == nullptr)
            continue;
        if (!text.empty())
            text += ElementJoiner;
        // Parameter x with value 1, followed by parameter y, gives "-x@@@@ 1@@@@-y".
        text += '-' + param->Name;
        for (const std::string& value : param->Values) {
            text += ElementJoiner;
            text += ' ' + value;
        }
    }
    return text;
}

std::vector<std::string> SplitCommandLine(const std::string& commandLine)
{
    const char* p = commandLine.c_str();
    // Read as unsigned, so bytes from 0x80 up compare above the blank and stay inside an argument.
    const auto at = [&p](size_t offset) { return static_cast<unsigned char>(p[offset]); };
    std::vector<std::string> arguments;
    for (;;) {
        for (;;) {
            while (IsSeparator(at(0)))
                ++p;
            // Drops an empty quoted pair before an argument, then loops back to skip the blanks
            // after it.
            if (at(0) != '"' || at(1) != '"')
                break;
            p += 2;
        }
        std::string argument;
        while (at(0) > ' ') {
            if (at(0) != '"') {
                argument += *p++;
                continue;
            }
            ++p;
            while (at(0) != '\0' && at(0) != '"')
                argument += *p++;
            // Skips the closing quote; an unclosed quote runs to the end of the text. For say "hi
            // there"x the arguments are say and hi therex.
            if (at(0) != '\0')
                ++p;
        }
        // Only the end of the text leaves an argument empty.
        if (argument.empty())
            return arguments;
        arguments.push_back(argument);
    }
}
