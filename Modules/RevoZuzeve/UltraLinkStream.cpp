/*
 * Reads and writes the records of link objects through an owned TStream: integers as four
 * little-endian bytes, and texts as an integer length followed by that many bytes. OpenWrite,
 * OpenRead or OpenStream must come before any read or write. Without an open stream, reads give 0
 * or an empty text and writes do nothing. A write that moves too few bytes sets a flag, and
 * SaveToFile checks it before moving a temporary file beside the target over the target. Loads of
 * link objects from files take LinkFileLock one at a time.
 */
#include "UltraLinkStream.h"

#include <algorithm>
#include <atomic>
#include <random>
#include <vector>

#include "Exceptions.h"
#include "FileMove.h"
#include "FileStream.h"
#include "FileSystem.h"
#include "UltraLinkObjects.h"
#include "UltraSystem.h"

std::mutex LinkFileLock;

namespace {
// A file beside a target, under a name no other save uses at the same time; removed unless it
// was moved over the target.
class TTemporaryFile {
public:
    explicit TTemporaryFile(const std::string& target)
    {
        // Drawn once per process and joined with a serial that each construction raises
        // atomically, so two saves running at once, even to the same target, get different names:
        // "a.dat" might become "a.dat.1f2e3d4c00000001.tmp".
        static const uint32_t processMark = std::random_device{}();
        static std::atomic<uint32_t> serial{0};
        FName = target + Format(".%08x%08x.tmp", processMark, ++serial);
    }
    ~TTemporaryFile()
    {
        // A temporary that was never moved is deleted on every return path of SaveToFile, whether
        // the open, the write or the move failed.
        if (!FMoved)
            DeleteFileAt(FName);
    }
    TTemporaryFile(const TTemporaryFile&) = delete;
    TTemporaryFile& operator=(const TTemporaryFile&) = delete;

    const std::string& Name() const { return FName; }
    bool MoveOver(const std::string& target)
    {
        // Remembered so that the destructor keeps the file once it has become the target.
        FMoved = MoveFileOver(FName, target);
        return FMoved;
    }

private:
    std::string FName;
    bool FMoved = false;
};
} // namespace

bool TUltraStream::OpenWrite(const std::string& fileName)
{
    Close();
    if (fileName.empty())
        return false;
    try {
        // Directories are created only for a new file. An exception from creating them or from
        // opening the stream turns into false, and FileName keeps its earlier value.
        if (!FileExists(fileName)) {
            const std::string dir = ExtractFileDir(fileName);
            if (!dir.empty() && !DirectoryExists(dir))
                TUltraSysUtils::ForceDirectoryPath(dir);
        }
        OpenStream(std::make_unique<TFileStream>(fileName, TFileMode::Create));
    } catch (const std::exception&) {
        return false;
    }
    FileName = fileName;
    return true;
}

bool TUltraStream::OpenRead(const std::string& fileName, bool readWrite)
{
    Close();
    if (fileName.empty())
        return false;
    // A missing file is created rather than reported, so a read from it finds no records. Unlike
    // OpenWrite, exceptions from TFileStream pass to the caller.
    TFileMode mode = TFileMode::Create;
    if (FileExists(fileName))
        mode = readWrite ? TFileMode::OpenReadWrite : TFileMode::OpenRead;
    OpenStream(std::make_unique<TFileStream>(fileName, mode));
    FileName = fileName;
    return true;
}

void TUltraStream::OpenStream(std::unique_ptr<TStream> stream)
{
    FStream = std::move(stream);
    // A new stream starts with no failed write; nothing else here clears the flag, not even Close.
    FWriteFailed = false;
}

bool TUltraStream::Close()
{
    // False when nothing was open.
    if (!FStream)
        return false;
    FStream.reset();
    return true;
}

int32_t TUltraStream::ReadInteger()
{
    uint8_t bytes[4];
    // No stream, or fewer than four bytes, gives 0, which a reader cannot tell from a stored 0.
    // Bytes 01 00 00 00 give 1; FF FF FF FF give -1 through the cast.
    if (!FStream || FStream->Read(bytes, 4) != 4)
        return 0;
    const uint32_t value = static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8)
        | (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
    return static_cast<int32_t>(value);
}

std::string TUltraStream::ReadString()
{
    // A negative length cannot be written by this format; it reads as an empty text.
    const int32_t length = std::clamp(ReadInteger(), 0, MaxReadText);
    if (!FStream || length == 0)
        return {};
    std::vector<char> bytes(static_cast<size_t>(length));
    // Keeps only the bytes actually read, so a short file gives a shorter text; the text also ends
    // at its first NUL byte.
    bytes.resize(static_cast<size_t>(std::clamp<int64_t>(FStream->Read(bytes.data(), length), 0, length)));
    return std::string(bytes.begin(), std::find(bytes.begin(), bytes.end(), '\0'));
}

void TUltraStream::WriteInteger(int32_t value)
{
    if (!FStream)
        return;
    const auto bits = static_cast<uint32_t>(value);
    const uint8_t bytes[4] = {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8),
                              static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 24)};
    WriteBytes(bytes, 4);
}

void TUltraStream::WriteString(const std::string& text)
{
    if (!FStream)
        return;
    // The prefix states the cut length, so a 2000-byte text writes 1024 as its length and then
    // 1024 bytes, which ReadString reads back whole.
    const auto length = static_cast<int32_t>(std::min<size_t>(text.size(), MaxWrittenText));
    WriteInteger(length);
    WriteBytes(text.data(), length);
}

void TUltraStream::WriteBytes(const void* bytes, int64_t count)
{
    // Every caller checks for an open stream first. Once set, the flag stays until another stream
    // is opened.
    if (FStream->Write(bytes, count) != count)
        FWriteFailed = true;
}

// ---- File operations of the link objects --------------------------------------------------

void TUltraComponent::LoadFromFile(const std::string& fileName)
{
    // A missing file loads nothing, instead of letting OpenRead create it empty.
    if (!FileExists(fileName))
        return;
    TUltraStream stream(this);
    if (stream.OpenRead(fileName, false)) {
        LoadFromStream(stream);
        stream.Close();
    }
}

bool TUltraComponent::SaveToFile(const std::string& fileName)
{
    // Refuses a name whose file part is only an extension, such as "dir\.dat".
    if (fileName.empty() || ChangeFileExt(ExtractFileName(fileName), "").empty())
        return false;
    // The records go to a file of their own beside the target, which they replace only once
    // every byte is written: a failed save leaves the previous file as it was.
    TTemporaryFile temporary(fileName);
    {
        // Closed at the end of this block: an open file cannot be moved.
        TUltraStream stream(nullptr);
        if (!stream.OpenWrite(temporary.Name()))
            return false;
        SaveToStream(stream);
        // An early return deletes the partly written temporary through its destructor.
        if (stream.WriteFailed())
            return false;
    }
    return temporary.MoveOver(fileName);
}

void TUltraLinkObject::LoadFromFile(const std::string& fileName)
{
    // Only loads take this lock; SaveToFile does not.
    const std::lock_guard<std::mutex> lock(LinkFileLock);
    TUltraComponent::LoadFromFile(fileName);
}
