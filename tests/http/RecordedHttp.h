/*
 * Wraps a TupCustomHTTP so tests can see which events fire, in what order and with what data. The
 * constructor hooks each event handler; each one appends its name to Events through Add and copies
 * the arguments it was given into public fields. Run starts a transfer and pumps messages until
 * the component is idle and at least one event has arrived. StreamBytes, FileBytes and TempName
 * give tests file and stream contents to compare against Body.
 */
#pragma once
// Test support for the transfer component: a component with every user-interface-thread event
// recorded in order, and the file helpers its tests share.

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "CustomHttp.h"
#include "FileStream.h"
#include "MessagePump.h"

using TEvents = std::vector<std::string>;

inline std::vector<uint8_t> StreamBytes(TStream* stream)
{
    // The vector is sized to the whole stream, while the read starts at the current position.
    std::vector<uint8_t> bytes(static_cast<size_t>(stream->Size()));
    stream->Read(bytes.data(), static_cast<int64_t>(bytes.size()));
    return bytes;
}

inline std::vector<uint8_t> FileBytes(const std::string& name)
{
    TFileStream stream(name, TFileMode::OpenRead);
    return StreamBytes(&stream);
}

inline bool FileExists(const std::string& name)
{
    return GetFileAttributesA(name.c_str()) != INVALID_FILE_ATTRIBUTES;
}

inline std::string TempName(const char* name)
{
    char directory[MAX_PATH];
    // GetTempPathA returns a path ending in a backslash, so the name is appended directly.
    GetTempPathA(sizeof directory, directory);
    return std::string(directory) + name;
}

// A component with every main-thread event recorded in order, and what the events were handed.
class TRecordedHTTP {
public:
    explicit TRecordedHTTP(TComponent* owner = nullptr) : Http(new TupCustomHTTP(owner))
    {
        // Position is taken before the bytes are read, because reading moves the stream. Position
        // and Body keep their earlier values when no stream is given.
        Http->OnDone = [this](TComponent*, const std::string&, uint64_t bytesRead, TStream* stream) {
            Add("OnDone");
            BytesRead = bytesRead;
            StreamGiven = stream != nullptr;
            if (stream != nullptr) {
                Position = stream->Position();
                Body = StreamBytes(stream);
            }
        };
        Http->OnDownloadSkipped = [this](TComponent*) { Add("OnDownloadSkipped"); };
        Http->OnAnyError = [this](TComponent*) { Add("OnAnyError"); };
        Http->OnTransferAborted = [this](TComponent*) { Add("OnTransferAborted"); };
        Http->OnDoneInterrupted = [this](TComponent*, const std::string&, uint64_t fileSize, uint64_t bytesRead,
                                         TStream*) {
            Add("OnDoneInterrupted");
            FileSize = fileSize;
            // OnDone also writes BytesRead, so it holds the value from whichever of the two ran
            // last.
            BytesRead = bytesRead;
        };
        Http->OnConnectionFailed = [this](TComponent*) { Add("OnConnectionFailed"); };
        Http->OnHTTPError = [this](TComponent*, int32_t status, TStream* stream) {
            Add("OnHTTPError " + std::to_string(status));
            StreamGiven = stream != nullptr;
            if (stream != nullptr) {
                Position = stream->Position();
                Body = StreamBytes(stream);
                // Tells whether the error body was handed over as a file stream rather than
                // another kind of stream.
                ErrorOutputWasFile = dynamic_cast<TFileStream*>(stream) != nullptr;
            }
        };
    }
    // Deleting null does nothing, so a test that frees the component itself sets Http to null
    // first.
    ~TRecordedHTTP() { delete Http; }

    void Add(const std::string& event)
    {
        Events.push_back(event);
        if (AfterEvent)
            AfterEvent(event);
    }
    // Runs one transfer to its end.
    bool Run()
    {
        // Cleared so that Events holds only the events of this transfer.
        Events.clear();
        if (!Http->Start())
            return false;
        // Waiting for an event as well as for Busy to clear keeps a run from ending before its
        // final event is recorded. ended is whatever PumpUntil reports.
        const bool ended = PumpUntil([this] { return !Http->Busy() && !Events.empty(); });
        // Pumps a further 100 ms so events arriving after the first are still recorded and can be
        // checked for.
        PumpFor(100);
        return ended;
    }

    // Null once a test has freed the component itself.
    TupCustomHTTP* Http;
    std::vector<std::string> Events;
    // Runs after each recorded event, inside its handler.
    std::function<void(const std::string&)> AfterEvent;
    std::vector<uint8_t> Body;
    uint64_t FileSize = 0;
    uint64_t BytesRead = 0;
    // Stays -1 until a handler receives a stream.
    int64_t Position = -1;
    bool StreamGiven = false;
    bool ErrorOutputWasFile = false;
};

