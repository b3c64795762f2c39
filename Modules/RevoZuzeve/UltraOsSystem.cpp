/*
 * Fills a version block from the version resource of an executable through the Windows version
 * API. TUltraVersion reads "FileVersion" from that block into four numbers for its titles. It
 * keeps one reader, made for the program's own file at construction and replaced when a readable
 * file name is set. Every title request parses the numbers again.
 */
#include "UltraOsSystem.h"

#include <vector>

#include <windows.h>

#include "Exceptions.h"
#include "FileSystem.h"
#include "Process.h"
#include "UltraSystem.h"

TUltraFileVersion::TUltraFileVersion(const std::string& fileName)
{
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(fileName.c_str(), &ignored);
    if (size == 0)
        return;
    // Whole words, so that the walk finds the data on a 4-byte boundary.
    std::vector<uint32_t> data((size + 3) / 4);
    if (!GetFileVersionInfoA(fileName.c_str(), 0, size, data.data())) {
        const DWORD code = GetLastError();
        // The error code is taken before Format and LastErrorText run, since later system calls
        // may overwrite it.
        throw EOSError(code, Format("System Error.  Code: %d.\r\n%s", static_cast<int>(code), LastErrorText().c_str()));
    }
    Walk(data.data(), size);
}

TUltraVersion::TUltraVersion(TComponent* owner)
    : TComponent(owner), FReader(std::make_unique<TUltraFileVersion>(ProgramFileName()))
{
}

std::string TUltraVersion::Title()
{
    RefreshNumbers();
    return ComposeTitle(ProgramName, FNumbers, Options);
}

void TUltraVersion::SetFileName(const std::string& fileName)
{
    FFileName = fileName;
    if (!TUltraSysUtils::FileCanOpen(fileName))
        return;
    FReader = std::make_unique<TUltraFileVersion>(fileName);
    RefreshNumbers();
}

std::string TUltraVersion::VersionTitle()
{
    RefreshNumbers();
    return ComposeVersionTitle(FNumbers, Options);
}

void TUltraVersion::RefreshNumbers()
{
    // Parses the FileVersion text of the block's selected table into FNumbers.
    ParseVersionText(FReader->GetValue(TUltraVersionKey::FileVersion), FNumbers);
}
