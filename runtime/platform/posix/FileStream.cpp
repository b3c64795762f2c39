/*
 * Runs a file stream on a POSIX descriptor, which is kept in FHandle.
 */
#include "FileStream.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "Exceptions.h"

// POSIX has no share modes: the share option has no effect here.
TFileStream::TFileStream(const std::string& fileName, TFileMode mode, TFileShare) : FFileName(fileName)
{
    // Create opens read-write, creating or truncating the file; OpenRead opens read-only; any
    // other mode opens an existing file read-write.
    int flags = O_RDWR;
    if (mode == TFileMode::Create)
        flags |= O_CREAT | O_TRUNC;
    else if (mode == TFileMode::OpenRead)
        flags = O_RDONLY;
    // O_CLOEXEC keeps the descriptor out of child processes; the 0644 mode applies only when the
    // file is created.
    const int handle = open(fileName.c_str(), flags | O_CLOEXEC, 0644);
    if (handle < 0) {
        // A failed Create raises EFCreateError and any other failure raises EFOpenError, so
        // callers can catch the create case alone.
        if (mode == TFileMode::Create)
            throw EFCreateError(Format("Cannot create file \"%s\". %s", fileName.c_str(), std::strerror(errno)));
        throw EFOpenError(Format("Cannot open file \"%s\". %s", fileName.c_str(), std::strerror(errno)));
    }
    FHandle = handle;
}

TFileStream::~TFileStream()
{
    close(static_cast<int>(FHandle));
}

int64_t TFileStream::Read(void* buffer, int64_t count)
{
    if (count <= 0)
        return 0;
    const ssize_t moved = read(static_cast<int>(FHandle), buffer, static_cast<size_t>(count));
    // A failed read reports 0 bytes moved, just as end of file does.
    return moved < 0 ? 0 : moved;
}

int64_t TFileStream::Write(const void* buffer, int64_t count)
{
    if (count <= 0)
        return 0;
    const ssize_t moved = write(static_cast<int>(FHandle), buffer, static_cast<size_t>(count));
    return moved < 0 ? 0 : moved;
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin)
{
    // The table's order follows TSeekOrigin's: Beginning, Current, End.
    static const int whence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    return lseek(static_cast<int>(FHandle), offset, whence[static_cast<int>(origin)]);
}

bool TFileStream::Flush()
{
    // Returns true only once the data has reached the disk.
    return fsync(static_cast<int>(FHandle)) == 0;
}
