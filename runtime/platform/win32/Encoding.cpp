/*
 * Converts UTF-16 into the system's active code page.
 */
#include "Encoding.h"

#include <windows.h>

std::string AnsiFromUtf16(const std::u16string& text)
{
    if (text.empty())
        return {};
    const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
    const int wideLength = static_cast<int>(text.size());
    // The first call only measures the output, so the second can fill a buffer of exactly that
    // size.
    const int length = WideCharToMultiByte(CP_ACP, 0, wide, wideLength, nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide, wideLength, &result[0], length, nullptr, nullptr);
    return result;
}
