/*
 * Runs a file stream on a Win32 file handle, which is stored as an integer in FHandle.
 */
#include "FileStream.h"

#include <windows.h>

#include "Exceptions.h"
#include "FileSystem.h"

namespace {
HANDLE AsHandle(intptr_t handle)
{
    return reinterpret_cast<HANDLE>(handle);
}
} // namespace

TFileStream::TFileStream(const std::string& fileName, TFileMode mode, TFileShare share) : FFileName(fileName)
{
    // Only OpenRead drops write access.
    const DWORD access = mode == TFileMode::OpenRead ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
    // Create makes a new file or truncates an old one; every other mode needs the file to exist
    // already.
    const DWORD disposition = mode == TFileMode::Create ? CREATE_ALWAYS : OPEN_EXISTING;
    // Exclusive refuses any other opener, including this process; otherwise others may read and
    // write alongside.
    const DWORD shareMode = share == TFileShare::Exclusive ? 0 : FILE_SHARE_READ | FILE_SHARE_WRITE;
    const HANDLE handle = CreateFileA(fileName.c_str(), access, shareMode, nullptr, disposition,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    // A failed Create raises EFCreateError and any other failure raises EFOpenError; both carry
    // the system's message.
    if (handle == INVALID_HANDLE_VALUE) {
        if (mode == TFileMode::Create)
            throw EFCreateError(Format("Cannot create file \"%s\". %s", fileName.c_str(), LastErrorText().c_str()));
        throw EFOpenError(Format("Cannot open file \"%s\". %s", fileName.c_str(), LastErrorText().c_str()));
    }
    FHandle = reinterpret_cast<intptr_t>(handle);
}

TFileStream::~TFileStream()
{
    CloseHandle(AsHandle(FHandle));
}

int64_t TFileStream::Read(void* buffer, int64_t count)
{
    DWORD moved = 0;
    // A count of 0 or less, or a failed call, reports 0 bytes moved.
    if (count <= 0 || !ReadFile(AsHandle(FHandle), buffer, static_cast<DWORD>(count), &moved, nullptr))
        return 0;
    return moved;
}

int64_t TFileStream::Write(const void* buffer, int64_t count)
{
    DWORD moved = 0;
    if (count <= 0 || !WriteFile(AsHandle(FHandle), buffer, static_cast<DWORD>(count), &moved, nullptr))
        return 0;
    return moved;
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin)
{
    // The table's order follows TSeekOrigin's: Beginning, Current, End.
    static const DWORD methods[] = {FILE_BEGIN, FILE_CURRENT, FILE_END};
    LARGE_INTEGER distance;
    distance.QuadPart = offset;
    LARGE_INTEGER position;
    // Failure returns -1, which cannot be a real position.
    if (!SetFilePointerEx(AsHandle(FHandle), distance, &position, methods[static_cast<int>(origin)]))
        return -1;
    return position.QuadPart;
}

bool TFileStream::Flush()
{
    // Returns true once the system has written its buffers for this file.
    return FlushFileBuffers(AsHandle(FHandle)) != FALSE;
}
