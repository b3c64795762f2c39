#pragma once
// The upgrade windows' texts: the slots of the selected language block, read from the
// program's string resources in the system code page, and the error box that shows them.

#include <string>
#include <type_traits>

#include "Exceptions.h"
#include "UpgradeLanguage.h"

// What each slot of a language block says.
enum TupUpgraderSlot {
    usWizardCaption = 0,
    usDownloadingTitle = 1,
    usFinishedTitle = 2,
    usCurrentFileFrame = 3,
    usAllFilesFrame = 4,
    usDownloadingFrom = 5,
    usFileSize = 6,          // %.1f kilobytes
    usTransferRate = 7,      // %.1f kilobytes per second
    usTimeLeft = 8,          // %d hours, %.2d minutes, %.2d seconds
    usFileCounter = 9,       // %d number of the file, %d number of files
    usFinishedNote = 10,     // %s application title
    usPasswordCaption = 11,
    usUserNameLabel = 12,
    usPasswordLabel = 13,
    usYesButton = 14,
    usNoButton = 15,
    usOKButton = 16,
    usCancelButton = 17,
    usNextButton = 18,
    usLaterButton = 19,
    usWarning = 20,
    usErrorCaption = 21,
    usPreparing = 22,
    usUpgradeQuestion = 23,  // %s application title, %s the offer's message
    usNoNewerVersion = 24,
    usNoInfoFile = 25,
    usHostUnreachable = 26,  // %s "http://", the host and an apostrophe
    usAbortQuestion = 27,
    usLostFileQuestion = 28, // %s file name
    usPasswordRequest = 29,  // %s file name
    usConnectionLost = 30,
};

// The texts outside the language blocks.
constexpr unsigned int AppTitleTextId = 40997;
constexpr unsigned int UntitledMarkerTextId = 40998;
constexpr unsigned int UpgraderNameTextId = 40999;

// A string resource of the program; empty when there is none.
std::string ResourceText(unsigned int id);
// The slot's text in the selected language; empty when there is none.
std::string UpgraderText(int slot);

namespace upgrader_text_detail {
inline const char* FormatArgument(const std::string& text) { return text.c_str(); }
template <class T>
T FormatArgument(T value)
{
    static_assert(std::is_arithmetic<T>::value || std::is_same<T, const char*>::value,
                  "only numbers and texts fill a slot's format");
    return value;
}
} // namespace upgrader_text_detail

// The slot's text used as a printf format and filled with the arguments (strings may be given
// as std::string); empty when the slot has no text.
template <class... Args>
std::string UpgraderTextFmt(int slot, const Args&... args)
{
    const std::string format = UpgraderText(slot);
    return Format(format.c_str(), upgrader_text_detail::FormatArgument(args)...);
}

// The application's title; empty without an application object.
std::string ApplicationTitle();

// An error box owned by the application: the text, the slot-0 caption, the error icon and OK.
void ShowUpgradeError(const std::string& text);
void ShowUpgradeError(int slot);
