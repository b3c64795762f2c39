#pragma once
// The upgrade center's decisions that need no window: when a check is due, what an offer is,
// which pages may be opened, the progress shown and when an offer must not be taken again.

#include <cstdint>
#include <string>

// Milliseconds between checks once the first has been made.
constexpr uint32_t RecheckInterval = 7200000;

// Whether the interval has passed since lastCheck; tick counts wrap after 49.7 days, so the
// difference is taken modulo 2^32.
bool CheckDue(uint32_t now, uint32_t lastCheck, uint32_t interval);

// The extension of the offer's first URL: the text from the last "." after the last "/", "\"
// or ":"; empty when there is none.
std::string OfferExtension(const std::string& url);
// An offer whose first file is a program ("exe" in any letter case) is downloaded.
bool IsProgramOffer(const std::string& url);
// Only a plain "http" or "https" address, without blanks, quotes or control bytes, is opened
// in the browser.
bool IsOpenablePage(const std::string& url);

// The progress bar's position, 0 to 100, of a file of fileSize bytes of which bytesRead came.
int ProgressPosition(uint64_t fileSize, uint64_t bytesRead);

// The text of a version that could not be read from the program file.
constexpr const char* UnreadableVersion = "-1.-1.-1.-1";
// Whether two version texts name the same four numbers.
bool SameVersion(const std::string& first, const std::string& second);
// An offer of the version stored before an earlier restart, while the running program is not
// newer than it, is the upgrade that did not take: it is not taken again.
bool OfferAlreadyTried(const std::string& offered, const std::string& stored, const std::string& running);
// The restart for the stored offer brought the running program to that version or beyond.
bool StoredOfferInstalled(const std::string& stored, const std::string& running);
