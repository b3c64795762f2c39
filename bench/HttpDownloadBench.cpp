// Downloads a large body from the loopback fixture server into a file three ways, in alternating
// rounds: a bare WinInet read loop on a worker thread (the baseline), the transfer component,
// and the component with a progress handler. All three read with the same buffer size. Reports
// the median time of each, its speed as a ratio of the baseline's, and the longest stall of the
// user-interface thread's message loop while the download ran.
//
// usage: HttpDownloadBench [ROUNDS [BUFFER-SIZE]]   (under tests/support/fixture_server.py)

#include <windows.h>
#include <wininet.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CustomHttp.h"
#include "Handle.h"

namespace {

constexpr uint32_t BodySize = 100 * 1024 * 1024;
constexpr uint32_t WarmUpSize = 1024 * 1024;

double Now()
{
    static const double frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return static_cast<double>(f.QuadPart);
    }();
    LARGE_INTEGER count;
    QueryPerformanceCounter(&count);
    return static_cast<double>(count.QuadPart) / frequency;
}

// The user-interface thread's message loop while a download runs: returns the longest time in
// seconds between two of its turns, which is how long the user interface stood still.
double PumpUntil(const std::function<bool()>& done)
{
    double last = Now();
    double longest = 0;
    while (!done()) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        const double now = Now();
        longest = std::max(longest, now - last);
        last = now;
    }
    return longest;
}

struct TRun {
    bool Ok = false;
    double Seconds = 0;
    double LongestStall = 0;
};

struct TInternetHandleCloser {
    void operator()(void* handle) const { InternetCloseHandle(handle); }
};
using TInternetHandle = std::unique_ptr<void, TInternetHandleCloser>;

// The baseline: the request and the output file the component makes, read and written in a
// plain loop on a worker thread.
bool BareDownload(const std::string& url, const std::string& fileName, uint32_t bufferSize)
{
    URL_COMPONENTSA parts = {};
    char host[256] = {};
    char path[2048] = {};
    parts.dwStructSize = sizeof parts;
    parts.lpszHostName = host;
    parts.dwHostNameLength = sizeof host;
    parts.lpszUrlPath = path;
    parts.dwUrlPathLength = sizeof path;
    if (!InternetCrackUrlA(url.c_str(), 0, 0, &parts))
        return false;
    const TInternetHandle internet(
        InternetOpenA("Vokaro benchmark", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
    const TInternetHandle connection(internet ? InternetConnectA(internet.get(), host, parts.nPort, nullptr, nullptr,
                                                                 INTERNET_SERVICE_HTTP, 0, 0)
                                              : nullptr);
    const char* acceptTypes[] = {"text/html, */*", nullptr};
    const TInternetHandle request(
        connection ? HttpOpenRequestA(connection.get(), "GET", path, nullptr, nullptr, acceptTypes, 0, 0) : nullptr);
    if (!request || !HttpSendRequestA(request.get(), nullptr, 0, nullptr, 0))
        return false;
    const TScopedHandle file(CreateFileA(fileName.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                         FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid())
        return false;
    std::vector<uint8_t> buffer(bufferSize);
    DWORD got = 0;
    while (InternetReadFile(request.get(), buffer.data(), bufferSize, &got) && got != 0) {
        DWORD written = 0;
        if (!WriteFile(file.Get(), buffer.data(), got, &written, nullptr) || written != got)
            return false;
    }
    return true;
}

TRun RunBare(const std::string& url, const std::string& fileName, uint32_t bufferSize)
{
    TRun run;
    std::atomic<bool> done{false};
    double end = 0;
    const double start = Now();
    std::thread worker([&] {
        run.Ok = BareDownload(url, fileName, bufferSize);
        end = Now();
        done = true;
    });
    run.LongestStall = PumpUntil([&] { return done.load(); });
    worker.join();
    run.Seconds = end - start;
    return run;
}

TRun RunComponent(const std::string& url, uint32_t size, const std::string& fileName, uint32_t bufferSize,
                  bool withProgress)
{
    TRun run;
    bool done = false;
    double end = 0;
    uint64_t progressBytes = 0;
    TupCustomHTTP http(nullptr);
    http.URL = url;
    http.OutputFileName = fileName;
    http.SetTransferBufferSize(bufferSize);
    http.OnDone = [&](TComponent*, const std::string&, uint64_t, TStream*) {
        end = Now();
        run.Ok = true;
        done = true;
    };
    http.OnAnyError = [&](TComponent*) { done = true; };
    if (withProgress)
        http.OnDownloadProgress = [&](TComponent*, const std::string&, uint64_t, uint64_t bytesRead, uint32_t, int32_t,
                                      uint8_t, float, TStream*) { progressBytes = bytesRead; };
    const double start = Now();
    if (!http.Start())
        return run;
    run.LongestStall = PumpUntil([&] { return done; });
    run.Seconds = end - start;
    // The last progress event saw the whole body.
    if (withProgress && progressBytes != size)
        run.Ok = false;
    return run;
}

// The file holds the generated pattern (byte i is i % 251): its size, and its first and last
// megabyte.
bool FileHoldsPattern(const std::string& fileName, uint32_t size)
{
    const TScopedHandle file(
        CreateFileA(fileName.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file.IsValid() || GetFileSize(file.Get(), nullptr) != size)
        return false;
    const uint32_t block = std::min<uint32_t>(size, 1024 * 1024);
    std::vector<uint8_t> bytes(block);
    for (const uint32_t offset : {0u, size - block}) {
        DWORD got = 0;
        SetFilePointer(file.Get(), static_cast<LONG>(offset), nullptr, FILE_BEGIN);
        if (!ReadFile(file.Get(), bytes.data(), block, &got, nullptr) || got != block)
            return false;
        for (uint32_t i = 0; i < block; ++i)
            if (bytes[i] != (offset + i) % 251)
                return false;
    }
    return true;
}

enum TKind { kBare, kComponent, kProgress, KindCount };
const char* const KindNames[KindCount] = {"bare WinInet loop", "component", "component+progress"};
// The least share of the bare loop's speed each kind should reach.
const double Targets[KindCount] = {1.0, 0.9, 0.7};

// One download of a body of the given size from the fixture server, checked.
TRun RunKind(TKind kind, const std::string& base, uint32_t size, const std::string& fileName, uint32_t bufferSize)
{
    const std::string url = base + "/r?size=" + std::to_string(size);
    TRun run = kind == kBare ? RunBare(url, fileName, bufferSize)
                             : RunComponent(url, size, fileName, bufferSize, kind == kProgress);
    run.Ok = run.Ok && FileHoldsPattern(fileName, size);
    DeleteFileA(fileName.c_str());
    return run;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    const char* base = std::getenv("VOKARO_FIXTURE_URL");
    if (base == nullptr) {
        std::fprintf(stderr, "run this program through tests/support/fixture_server.py\n");
        return 2;
    }
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const uint32_t bufferSize =
        argc > 2 ? static_cast<uint32_t>(std::atoi(argv[2])) : TupCustomHTTP(nullptr).TransferBufferSize();
    char directory[MAX_PATH];
    GetTempPathA(sizeof directory, directory);
    const std::string fileName = std::string(directory) + "vokaro-download-bench.bin";

    // Loads and warms up the internet library, so that the first measured run pays nothing extra.
    for (int kind = 0; kind < KindCount; ++kind)
        if (!RunKind(static_cast<TKind>(kind), base, WarmUpSize, fileName, bufferSize).Ok)
            std::fprintf(stderr, "warm-up download failed: %s\n", KindNames[kind]);

    std::printf("HTTP download of %u bytes from the loopback fixture server into a file,\n"
                "%u-byte reads, %d rounds; MB = 2^20 bytes\n\n",
                BodySize, bufferSize, rounds);
    std::vector<double> seconds[KindCount], stalls[KindCount];
    bool allOk = true;
    for (int round = 1; round <= rounds; ++round) {
        for (int kind = 0; kind < KindCount; ++kind) {
            const TRun run = RunKind(static_cast<TKind>(kind), base, BodySize, fileName, bufferSize);
            std::printf("round %d  %-20s %7.3f s %7.1f MB/s  longest UI stall %7.1f ms%s\n", round, KindNames[kind],
                        run.Seconds, BodySize / 1048576.0 / run.Seconds, run.LongestStall * 1000,
                        run.Ok ? "" : "  DOWNLOAD WRONG");
            std::fflush(stdout);
            allOk = allOk && run.Ok;
            seconds[kind].push_back(run.Seconds);
            stalls[kind].push_back(run.LongestStall);
        }
    }

    std::printf("\n%-20s %8s %8s %7s %13s  %s\n", "median", "time s", "MB/s", "ratio", "target",
                "longest UI stall ms: median, worst");
    const double baseline = Median(seconds[kBare]);
    for (int kind = 0; kind < KindCount; ++kind) {
        const double time = Median(seconds[kind]);
        const double ratio = baseline / time;
        char target[32] = "";
        if (kind != kBare)
            std::snprintf(target, sizeof target, "%.1f %s", Targets[kind], ratio >= Targets[kind] ? "met" : "MISSED");
        std::printf("%-20s %8.3f %8.1f %7.2f %13s  %.1f, %.1f\n", KindNames[kind], time, BodySize / 1048576.0 / time,
                    ratio, target, Median(stalls[kind]) * 1000,
                    *std::max_element(stalls[kind].begin(), stalls[kind].end()) * 1000);
    }
    return allOk ? 0 : 1;
}
