#pragma once
// Settings and event types of the HTTP transfer component.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TComponent;
class TStream;

enum TupHTTPAccessType { atPreconfig, atDirect, atUseProxy };

struct TupHTTPProxy {
    TupHTTPAccessType AccessType = atPreconfig;
    int32_t ProxyPort = 8080;
    std::string ProxyServer;
    std::string ProxyBypass = "127.0.0.1;";
};

struct TupHTTPRange {
    int32_t StartRange = 0;
    int32_t EndRange = 0;
};

// Milliseconds; 0 leaves the platform's own.
struct TupHTTPTimeouts {
    uint32_t ConnectTimeout = 0;
    uint32_t ReceiveTimeout = 0;
    uint32_t SendTimeout = 0;
};

// What a transfer is told to fetch and how. The component carries one set; each transfer takes
// its own copy when it starts, so that changing them later never reaches a running worker.
struct TupHTTPSettings {
    std::vector<std::string> RequestHeaders;
    std::string AcceptTypes = "text/html, */*";
    std::string Agent = "Vokaro HTTP transfer";
    std::string OutputFileName;
    bool HideOutputFile = false;
    std::string URL;
    std::string PostData;
    std::string Referer;
    TupHTTPRange Range;
    TupHTTPTimeouts Timeouts;
    TupHTTPProxy Proxy;
    bool UseCache = true;
    bool UseCookies = true;
};

// Body sizes and byte counts are 64-bit: an announced length may pass 4 GB.
using TupHeaderInfoEvent = std::function<void(
    TComponent* Sender, const std::string& RawHeaders, const std::string& ContentType,
    const std::string& ContentLanguage, const std::string& ContentEncoding, const std::string& Location,
    uint64_t FileSize, double Date, double LastModified, double Expires, bool& ContinueDownload)>;
// Stream is null when the body went to a file.
using TupDoneEvent =
    std::function<void(TComponent* Sender, const std::string& ContentType, uint64_t BytesRead, TStream* Stream)>;
using TupDownloadProgressEvent = std::function<void(
    TComponent* Sender, const std::string& ContentType, uint64_t FileSize, uint64_t BytesRead,
    uint32_t ElapsedTime, int32_t EstimatedTimeLeft, uint8_t PercentsDone, float TransferRate, TStream* Stream)>;
using TupStatusChangeEvent = std::function<void(TComponent* Sender, uint32_t Status, const std::string& StatusText)>;
using TupRedirectedEvent = std::function<void(TComponent* Sender, const std::string& NewURL)>;
using TupDoneInterruptedEvent = std::function<void(TComponent* Sender, const std::string& ContentType,
                                                   uint64_t FileSize, uint64_t BytesRead, TStream* Stream)>;
using TupHTTPErrorEvent = std::function<void(TComponent* Sender, int32_t StatusCode, TStream* Stream)>;
using TupHTTPPasswordRequestEvent = std::function<void(TComponent* Sender, const std::string& Realm, bool& TryAgain)>;
using TupHTTPProxyAuthenticationEvent =
    std::function<void(TComponent* Sender, std::string& ProxyUsername, std::string& ProxyPassword, bool& TryAgain)>;
