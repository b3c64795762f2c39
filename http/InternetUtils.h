#pragma once
// Internet, URL and date helpers that make no platform call. None of them keeps state, and none
// raises: failure shows in the result.

#include <cstdint>
#include <string>

// The part as a percentage of the total, rounded half to even and kept in 8 bits; 0 for a
// total of 0. 64-bit, so that body sizes past 4 GB count too.
uint8_t CalcPercent(uint64_t part, uint64_t total);

// Flags of SplitAtSeparator.
constexpr unsigned SeparatorToLeft = 1;  // append the separator to the left part
constexpr unsigned SeparatorToRight = 2; // put the separator in front of the right part

// Splits text at the first occurrence of separator. Without one, the whole text goes to the
// right part when noMatchGoesRight is set, else to the left part.
void SplitAtSeparator(const std::string& separator, const std::string& text, bool noMatchGoesRight,
                      unsigned flags, std::string& left, std::string& right);

// Reduces a registered shell command (such as an association's open command) to its program
// path and returns the parameter text.
std::string SplitShellCommand(std::string& command);

// The URL with "http://" in front when it names no scheme.
std::string WithURLScheme(const std::string& url);
// The URL as a browser may be given it: with a scheme, and only an "http" or "https" one.
// Empty for any other scheme, so that an address from outside cannot start a local program,
// and for an address holding a double quote or a control character, which could end the
// browser's argument or its command line.
std::string BrowsableURL(const std::string& url);
// A browsable address as one quoted command-line argument.
std::string BrowserArgument(const std::string& address);

// The last path segment of the URL; empty when the URL ends with a slash.
std::string ExtractURLFileName(const std::string& url);

// A date header (Date, Last-Modified, Expires) in any of the three HTTP forms, as a local
// date-time: days since 1899-12-30 with the time of day as the fraction. An empty text gives 0.
double HeaderDateToDateTime(const std::string& text);
// The same with the time-zone bias given: minutes that turn local time into universal time.
double HeaderDateToDateTime(const std::string& text, int32_t biasMinutes);
