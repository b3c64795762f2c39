#pragma once
// The stream component that link objects save themselves to and load themselves from, with
// the two record primitives: a 4-byte little-endian integer and a length-prefixed text.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "Component.h"
#include "Stream.h"

// Serialises every link object's LoadFromFile across threads.
extern std::mutex LinkFileLock;

class TUltraStream : public TComponent {
    VOKARO_CLASS_NAME(TUltraStream)
public:
    // Texts longer than this are cut when written; longer stored lengths are cut when read.
    static constexpr int32_t MaxWrittenText = 1024;
    static constexpr int32_t MaxReadText = 16384;
    // Records nested deeper than this are not loaded, so a hostile file cannot exhaust the stack.
    static constexpr int MaxNesting = 256;

    explicit TUltraStream(TComponent* owner) : TComponent(owner) {}

    std::string FileName;
    TStream* Stream() const { return FStream.get(); }

    // Creates the file anew (and its directory chain); false on any failure.
    bool OpenWrite(const std::string& fileName);
    // Opens an existing file or creates a missing one; errors reach the caller.
    bool OpenRead(const std::string& fileName, bool readWrite);
    // Takes an already open stream, such as one held in memory.
    void OpenStream(std::unique_ptr<TStream> stream);
    bool Close();

    // True once a write since the stream was opened moved fewer bytes than it was given.
    bool WriteFailed() const { return FWriteFailed; }

    int32_t ReadInteger();
    std::string ReadString();
    void WriteInteger(int32_t value);
    void WriteString(const std::string& text);

    // Counts how deep the record being loaded lies while it is alive.
    class NestedRecord {
    public:
        explicit NestedRecord(TUltraStream& stream) : FStream(stream) { ++FStream.FNesting; }
        ~NestedRecord() { --FStream.FNesting; }
        NestedRecord(const NestedRecord&) = delete;
        NestedRecord& operator=(const NestedRecord&) = delete;
        bool Allowed() const { return FStream.FNesting <= MaxNesting; }

    private:
        TUltraStream& FStream;
    };

private:
    void WriteBytes(const void* bytes, int64_t count);

    std::unique_ptr<TStream> FStream;
    int FNesting = 0;
    bool FWriteFailed = false;
};
