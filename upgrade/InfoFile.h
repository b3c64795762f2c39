#pragma once
// The upgrade information file: a text in which entries are found by their markers, "#key=value"
// or "#key={value}", wherever they stand. Every text reads as something; nothing raises.

#include <string>
#include <vector>

// How an offered version is installed.
enum TupUpgradeMethod { umSelfUpgrade, umUseExternalSetup, umRedirectToURL };
// Whether the offered version is compared with the program's by release date or by number.
enum TupUpgradeVersionControl { byDate, byNumber };

// The value after the first marker "#key=" (a block key: "#key={") in the text, keys matched
// with only the letters A to Z folded. A plain value runs to the first byte below 32, a block
// value to the first "}", either to the end of the text at most. Empty when the marker is absent.
std::string GetInfoValue(const std::string& text, const std::string& key, bool block);

// The URLs of the offered files: "url", "url0", then "url" numbered from the count found so far
// plus one, up to the first number that is missing or empty.
std::vector<std::string> GetInfoFiles(const std::string& text);

// True when the text offers a version newer than the program's own: its "date" later than
// programVersion taken as a date, or its "version" greater than programVersion taken as up to
// four numbers (both texts compared as bytes as soon as a number does not read).
bool IsNewerVersion(const std::string& text, TupUpgradeVersionControl control, const std::string& programVersion);

// The method the first character of "method" selects: "1" external setup, "2" a page to open,
// anything else a self-upgrade.
TupUpgradeMethod GetInfoMethod(const std::string& text);

// The date as two-digit month, two-digit day and four-digit year ("03/15/2010"); empty for a
// date outside the years 1 to 9999.
std::string DateToInfoDate(double date);
// The date that "month/day/year" names (blanks before each number allowed, "$" and "0x"
// hexadecimal read), or today's local date when the text names none.
double InfoDateToDateTime(const std::string& text);
