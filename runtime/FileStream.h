#pragma once
// A stream over an open file. Files are shared with other readers and writers.

#include <string>

#include "Stream.h"

enum class TFileMode {
    Create,     // create the file, or empty an existing one; read and write
    OpenRead,   // open an existing file for reading
    OpenReadWrite
};

class TFileStream : public TStream {
public:
    // Raises EFCreateError or EFOpenError when the file cannot be had.
    TFileStream(const std::string& fileName, TFileMode mode);
    ~TFileStream() override;

    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;

    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;

    const std::string& FileName() const { return FFileName; }

private:
    std::string FFileName;
    intptr_t FHandle;
};
