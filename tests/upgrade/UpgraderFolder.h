#pragma once
// A program folder for the helper's tests: files written and read whole, the stand-in program
// in its old and new copies, the helper started the way the upgrade engine starts it, and
// the lines the started stand-ins log.

#include <windows.h>

#include <string>
#include <vector>

#include "Handle.h"
#include "ScratchFolder.h"
#include "TestProcess.h"

// The stand-in program's image, tagged so that a started copy tells which one it is.
std::string StandInImage(const std::string& tag);
// Bytes as a test message shows them: "image TAG" for a tagged stand-in image, short texts as
// they are, anything else by its size.
std::string Describe(const std::string& bytes);

// A process started from a raw command line, ended when it goes if it still runs.
class TRawProcess : public TTestProcess {
public:
    explicit TRawProcess(const std::string& commandLine, const std::string& currentDirectory = {})
        : TTestProcess(TCommandLine{commandLine, currentDirectory})
    {
    }
};

class TProgramFolder {
public:
    // A folder of that name (which may hold blanks and "+") in a fresh scratch folder.
    explicit TProgramFolder(const std::string& name = "Prog");

    const std::string& Path() const { return FPath; }
    std::string PathOf(const std::string& name) const { return FPath + name; }

    void Put(const std::string& name, const std::string& bytes, DWORD attributes = FILE_ATTRIBUTE_ARCHIVE) const;
    // The file's bytes; "<missing>" when it does not exist.
    std::string Get(const std::string& name) const;
    // Describe of the file's bytes.
    std::string Content(const std::string& name) const { return Describe(Get(name)); }
    bool Exists(const std::string& name) const;
    DWORD Attributes(const std::string& name) const;
    // The names of the files in the folder in the order the file system lists them.
    std::vector<std::string> Listing(const std::string& pattern = "*") const;

    // Lines of standin.log, each "file name|tag|arguments".
    std::vector<std::string> Log() const;
    // Waits until the log has at least that many lines.
    bool WaitForLog(size_t lines, DWORD timeout = 20000) const;

private:
    TScratchFolder FScratch;
    std::string FPath;
};

// The helper's command line as the engine writes it: helper path, program path, "+", the
// restart parameters and the method digit; both paths in quotes when quoted is set.
std::string HelperCommandLine(const std::string& programPath, const std::string& restartParams, char methodDigit,
                              bool quoted, const std::string& helperPath = UPGRADER_EXE_PATH);
