#pragma once
// The version resource of an executable file, and a component that turns its "FileVersion"
// into four numbers and the titles the program shows.

#include <cstdint>
#include <memory>
#include <string>

#include "Component.h"
#include "UltraVersionBlock.h"
#include "UltraVersionText.h"

// Reads a file's version data once, at creation. A file without version data gives no values.
class TUltraFileVersion : public TUltraVersionBlock {
public:
    // Raises EOSError when the platform reports version data but cannot read it.
    explicit TUltraFileVersion(const std::string& fileName);
};

class TUltraVersion : public TComponent {
    VOKARO_CLASS_NAME(TUltraVersion)
public:
    // Reads the running program's own executable until FileName names another file.
    explicit TUltraVersion(TComponent* owner);

    TUltraVersionOptions Options{voBuildNumber};
    std::string ProgramName;
    std::string Title();
    const std::string& FileName() const { return FFileName; }
    // A file that cannot be opened changes only FileName: the reader and the numbers stay.
    void SetFileName(const std::string& fileName);
    std::string VersionTitle();
    // 0 until a title is read or a readable FileName is set.
    int32_t MainVersion() const { return FNumbers.MainVersion; }
    int32_t SubVersion() const { return FNumbers.SubVersion; }
    int32_t SubVersionIndex() const { return FNumbers.SubVersionIndex; }
    int32_t BuildNumber() const { return FNumbers.BuildNumber; }

private:
    void RefreshNumbers();

    std::string FFileName;
    TUltraVersionNumbers FNumbers;
    std::unique_ptr<TUltraFileVersion> FReader;
};
