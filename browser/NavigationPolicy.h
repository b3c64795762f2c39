#pragma once
// What a page may open: the addresses the window itself may show, and the form in which an
// address goes to the user's own browser.

#include <string>

// True for "http:" and "https:" addresses and for "about:blank", in any letter case. Every other
// scheme ("file:", "javascript:", "res:", a program's own protocol) stays out of the window.
bool IsAllowedTopLevelAddress(const std::wstring& url);

// The address in ASCII: characters beyond ASCII are written as percent-escaped UTF-8, so that no
// character is lost on the way through the system code page.
std::string AsciiAddress(const std::wstring& url);
