// Which addresses a page may open in the window, and the ASCII form of an address for the
// user's own browser.

#include <gtest/gtest.h>

#include "NavigationPolicy.h"

namespace {
TEST(NavigationPolicy, OnlyWebAddressesAndTheBlankPageStayInTheWindow)
{
    const struct {
        const wchar_t* Url;
        bool Allowed;
    } cases[] = {
        {L"http://www.vokaro.example/player", true},
        {L"HTTPS://www.vokaro.example/", true},
        {L"about:blank", true},
        {L"About:Blank", true},
        {L"about:blank#top", false},
        {L"about:blankx", false},
        {L"about:", false},
        {L"file:///C:/Windows/notepad.exe", false},
        {L"javascript:alert(1)", false},
        {L"res://ieframe.dll/dnserror.htm", false},
        {L"mailto:someone@vokaro.example", false},
        {L"httpx://host/", false},
        {L"http", false},
        {L" http://host/", false},
        {L"", false},
        {L"\x0127ttp://host/", false},
    };
    // The length is streamed to identify the failing case, since a wide address does not print
    // readably.
    for (const auto& c : cases)
        EXPECT_EQ(IsAllowedTopLevelAddress(c.Url), c.Allowed) << std::wstring(c.Url).size();
}

// ASCII, including spaces and quotes, passes unchanged, and only code units beyond ASCII become
// percent-escaped UTF-8 bytes. A surrogate pair becomes one four-byte sequence, and an unpaired
// high or low surrogate becomes the replacement character's three bytes, EF BF BD.
TEST(NavigationPolicy, AsciiAddressEscapesEverythingBeyondAsciiAsUtf8)
{
    const struct {
        std::wstring Url;
        std::string Ascii;
    } cases[] = {
        {L"http://host/a b?q=1&r=\"x\"", "http://host/a b?q=1&r=\"x\""},
        {L"http://host/\x64AD\x653E", "http://host/%E6%92%AD%E6%94%BE"},
        {L"http://host/\x00E9", "http://host/%C3%A9"},
        {std::wstring(L"http://host/") + static_cast<wchar_t>(0xD83C) + static_cast<wchar_t>(0xDFB5),
         "http://host/%F0%9F%8E%B5"},
        {std::wstring(L"http://host/") + static_cast<wchar_t>(0xD83C) + L"x", "http://host/%EF%BF%BDx"},
        {std::wstring(L"http://host/") + static_cast<wchar_t>(0xDFB5), "http://host/%EF%BF%BD"},
        {L"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AsciiAddress(c.Url), c.Ascii);
}
} // namespace
