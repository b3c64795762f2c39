// Upgrader.exe: once the program has ended, puts its downloaded files in place (each with one
// replacing move, so that a file is never missing), runs a downloaded setup program, and starts
// the program again. It has no C or C++ runtime and imports system DLLs only, so that it is small
// enough to travel inside the program as a resource.

#include <windows.h>

#include "Checkpoints.h"
#include "HelperCommand.h"
#include "ProgramRun.h"

namespace {

// Downloads lie beside the program under their final names followed by this suffix.
const char DownloadSuffix[] = ".uTMP";
constexpr unsigned DownloadSuffixLength = sizeof(DownloadSuffix) - 1;

// The working texts are too large for the stack; the loader hands them out zeroed.
THelperCommand Command;
THelperText ProgramFileName;
THelperText SavedProgramPath;
THelperText Name;
THelperText Source;
THelperText Target;
THelperText Pattern;
bool OwnFileDownloaded;
bool SetupFound;

// A listing of the files that match a pattern, closed when it goes.
class TFileSearch {
public:
    explicit TFileSearch(const char* pattern) : FHandle(FindFirstFileA(pattern, &Found)) {}
    ~TFileSearch()
    {
        if (FHandle != INVALID_HANDLE_VALUE)
            FindClose(FHandle);
    }
    TFileSearch(const TFileSearch&) = delete;
    TFileSearch& operator=(const TFileSearch&) = delete;

    bool HasFile() const { return FHandle != INVALID_HANDLE_VALUE; }
    bool Next() { return FindNextFileA(FHandle, &Found) != FALSE; }

    WIN32_FIND_DATAA Found;

private:
    HANDLE FHandle;
};

bool IsLeadByte(unsigned char c)
{
    return IsDBCSLeadByte(c) != FALSE;
}

bool Equals(const THelperText& a, const THelperText& b)
{
    if (a.Length != b.Length)
        return false;
    for (unsigned i = 0; i < a.Length; ++i)
        if (a.Chars[i] != b.Chars[i])
            return false;
    return true;
}

void Assign(THelperText& text, const THelperText& first, const char* second)
{
    text.Clear();
    if (!text.Append(first) || !text.Append(second))
        text.Clear();
}

bool HasWildcard(const THelperText& path)
{
    for (unsigned i = 0; i < path.Length; ++i)
        if (path.Chars[i] == '*' || path.Chars[i] == '?')
            return true;
    return false;
}

void ShowInformation()
{
    MessageBoxA(nullptr,
                "Self-upgrade helper of the upgrade engine.\r\n"
                "The program starts it by itself to put a new version in place.",
                "Upgrade helper", MB_OK | MB_ICONINFORMATION);
}

// Takes the program's file name as the file system lists it and waits until the program has
// ended; a path that names no file gives its own last part, and nothing to wait for.
void WaitForProgram()
{
    const THelperText& path = Command.ProgramPath;
    ProgramFileName.Clear();
    if (!HasWildcard(path)) {
        const TFileSearch search(path.Chars);
        if (search.HasFile() && (search.Found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            ProgramFileName.Append(search.Found.cFileName);
            WaitUntilFree(path);
            return;
        }
    }
    ProgramFileName.Append(path.Chars + path.NameStart(IsLeadByte));
}

// The first downloaded program stands for the main program (self-upgrade) or is the setup
// program to run, unless the main program's own file was downloaded.
void TakeAsProgram()
{
    if (Command.SetupMode) {
        SavedProgramPath.Clear();
        SavedProgramPath.Append(Command.ProgramPath);
        Command.ProgramPath.Clear();
        Command.ProgramPath.Append(Command.ProgramDir);
        Command.ProgramPath.Append(Name);
        SetupFound = true;
    } else {
        Name.Clear();
        Name.Append(ProgramFileName);
    }
    OwnFileDownloaded = true;
}

void PutInPlace(const char* listedName)
{
    Name.Clear();
    Name.Append(listedName);
    Name.Cut(Name.Length - DownloadSuffixLength);
    if (!OwnFileDownloaded && Name.EndsWithFolded("exe"))
        TakeAsProgram();
    Assign(Target, Command.ProgramDir, Name.Chars);
    Assign(Source, Command.ProgramDir, listedName);
    if (Target.Length == 0 || Source.Length == 0)
        return;

    // The old file stays whole until the new one takes its name in a single step.
    SetFileAttributesA(Target.Chars, FILE_ATTRIBUTE_NORMAL);
    PassCheckpoint();
    MoveFileExA(Source.Chars, Target.Chars, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    PassCheckpoint();
    const bool isSetupProgram = Command.SetupMode && Equals(Target, Command.ProgramPath);
    SetFileAttributesA(Target.Chars, isSetupProgram ? FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE : FILE_ATTRIBUTE_ARCHIVE);
    PassCheckpoint();
}

void PutDownloadsInPlace()
{
    Assign(Source, Command.ProgramPath, DownloadSuffix);
    OwnFileDownloaded = Source.Length != 0 && GetFileAttributesA(Source.Chars) != INVALID_FILE_ATTRIBUTES;

    Assign(Pattern, Command.ProgramDir, "*.uTMP");
    TFileSearch search(Pattern.Chars);
    if (!search.HasFile())
        return;
    do {
        if ((search.Found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
            PutInPlace(search.Found.cFileName);
    } while (search.Next());
}

void Upgrade()
{
    OpenCheckpoints();
    WaitForProgram();
    PassCheckpoint();
    PutDownloadsInPlace();
    StartProgram(Command.ProgramPath, Command.RestartArgs);
    PassCheckpoint();
    if (!SetupFound)
        return;
    WaitUntilFree(Command.ProgramPath);
    DeleteFileA(Command.ProgramPath.Chars);
    PassCheckpoint();
    StartProgram(SavedProgramPath, Command.RestartArgs);
}

} // namespace

extern "C" __attribute__((force_align_arg_pointer)) void UpgraderEntry()
{
    switch (ReadHelperCommand(GetCommandLineA(), IsLeadByte, Command)) {
    case THelperRequest::ShowInformation:
        ShowInformation();
        break;
    case THelperRequest::Upgrade:
        Upgrade();
        break;
    case THelperRequest::Unreadable:
        break;
    }
    ExitProcess(0);
}
