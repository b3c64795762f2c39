/*
 * Walks the text character by character, two bytes after a lead byte, stopping before one that
 * would overrun.
 */
#include "GbkText.h"

std::string CutGbkText(const std::string& text, size_t maxBytes)
{
    size_t end = 0;
    while (end < text.size()) {
        const auto byte = static_cast<unsigned char>(text[end]);
        const size_t length = byte >= 0x81 && byte <= 0xFE ? 2 : 1;
        if (end + length > text.size() || end + length > maxBytes)
            break;
        end += length;
    }
    return text.substr(0, end);
}
