#pragma once
// A stream over an open file.

#include <string>

#include "Stream.h"

enum class TFileMode {
    Create,     // create the file, or empty an existing one; read and write
    OpenRead,   // open an existing file for reading
    OpenReadWrite
};

// Whether others may open the file while the stream holds it. Only Windows has share modes:
// elsewhere a file is always shared.
enum class TFileShare {
    DenyNone,  // other readers and writers are let in
    Exclusive  // nobody else may open the file
};

class TFileStream : public TStream {
public:
    // Raises EFCreateError or EFOpenError when the file cannot be had.
    TFileStream(const std::string& fileName, TFileMode mode, TFileShare share = TFileShare::DenyNone);
    ~TFileStream() override;

    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;

    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    // Puts what was written on the disk itself, past every cache; false when that fails.
    bool Flush();

    const std::string& FileName() const { return FFileName; }

private:
    std::string FFileName;
    intptr_t FHandle;
};
