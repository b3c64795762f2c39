#pragma once
// Internet, shell and file helpers over the platform. None raises: failure shows in the result.

#include <windows.h>

#include <cstdint>
#include <string>

class TStream;

// The parts of a URL as the platform's URL cracker reads them.
struct TURLParts {
    std::string Scheme;
    std::string HostName;
    uint16_t Port = 0;
    std::string ExtraInfo; // query and fragment
    std::string Password;
    std::string UserName;
    std::string URLPath;
};

// A URL without a scheme is read as "http://". Unsafe characters come back escaped.
bool CrackURL(const std::string& url, TURLParts& parts);
// The host name as CrackURL reads it (an IPv6 literal keeps its brackets); empty when the URL
// cannot be cracked.
std::string ExtractURLHost(const std::string& url);

// True when the local host name resolves to an address other than the loopback address.
bool HasNetworkAddress();
// The remote-access connection state when the system records one, else HasNetworkAddress.
bool IsInternetConnected();

// The program registered to open files with this extension (".html"); empty when none is.
std::string GetAssociatedProgram(const std::string& extension);
// Opens an "http" or "https" address in a browser; any other address is not opened.
void BrowseURL(const std::string& url, bool useAssociatedBrowser);

// The temporary directory with a trailing backslash, or the program's directory when the
// temporary directory does not exist.
std::string GetTempDirectory();
// Stamps an existing file with the date-times given; -1 leaves a time unchanged. The date-times
// are stored as they stand, without a time-zone conversion, at two-second precision, and
// only within the years 1980 to 2107.
bool SetFileTimes(const std::string& fileName, double creation, double lastWrite, double lastAccess);
// The file's size in bytes; -1 when it cannot be opened.
int64_t GetFileSize64(const std::string& fileName);

// Copies a resource of the module into the stream; false when there is no stream, no such
// resource, an empty one, or the stream refuses the bytes.
bool ResourceToStream(HMODULE module, const char* name, const char* type, TStream* stream);

// Closes the main form and ends the message loop.
void CloseApplication();
