#pragma once
// The program's arguments as an ordered list of named parameters, each with its own values.

#include <string>
#include <vector>

#include "UltraLinkObjects.h"

// One parameter, and also the unsorted container whose children are the parameters, so that
// they stay in command-line order and equal names may repeat.
class TUltraCmdLineParam : public TUltraItemObject {
    VOKARO_CLASS_NAME(TUltraCmdLineParam)
public:
    explicit TUltraCmdLineParam(TComponent* owner);

    std::string Name;
    std::vector<std::string> Values;

    // Orders by Name, byte by byte with only a-z folded to upper case.
    int32_t Compare(const TUltraLinkObject* other) const override;
    // Copies the link-object fields, Name and Values; dest must be a parameter.
    void AssignTo(TComponent& dest) const override;

    int ParamCount() const { return Count(); }
    // Null for an index out of range.
    TUltraCmdLineParam* Param(int index) const;
    // The first parameter whose Name equals name ignoring letter case, or -1.
    int IndexOfName(const std::string& name) const;
    // A new empty parameter owned by this container, not yet in its list.
    TUltraCmdLineParam* NewParam();
    // Appends the parameter; -1 for null.
    int AddParam(TUltraCmdLineParam* param);
};

class TUltraCommandLine : public TUltraComponent {
    VOKARO_CLASS_NAME(TUltraCommandLine)
public:
    explicit TUltraCommandLine(TComponent* owner);

    TUltraCmdLineParam& Params() const { return *FParams; }

    // Replaces the parameters with those of the process's own command line.
    void ParseCommandLine();
    // Appends the parameters found in arguments: "-name" opens a parameter, anything else is
    // a value of the current one, or names a parameter of its own before the first "-name".
    void ParseArguments(const std::vector<std::string>& arguments);
    TUltraCmdLineParam* FindParam(const std::string& name) const;
    bool HasParam(const std::string& name) const;
    // "-name" and " value" elements in order, joined by "@@@@".
    std::string CommandText() const;

private:
    TUltraCmdLineParam* FParams;
};

// Splits a command line into its arguments, the program path first. Blanks and control
// characters outside double quotes separate; double quotes group and are removed; a pair of
// double quotes at the start of an argument is dropped. The text ends at its first zero byte.
std::vector<std::string> SplitCommandLine(const std::string& commandLine);

// The process-wide parser; null until the library starts (see TUltraLibrary).
extern TUltraCommandLine* GlobalCommandLine;
