/*
 * Pure arithmetic for the main window: caption-bar positions scaled from DesignClientWidth, server
 * sizes checked against the work area, centring, home-page choice and the percent-encoded feedback
 * address.
 */
#include "MainWindowLayout.h"

#include <algorithm>
#include <cctype>


int RightAnchoredLeft(int designLeft, int clientWidth)
{
    // For example, a button designed at 700 in a 900-wide client goes to 700 + 900 - 736 = 864,
    // still 36 from the right edge.
    return designLeft + clientWidth - DesignClientWidth;
}

int CaptionStripWidth(int designWidth, int clientWidth)
{
    // For example, a 300-wide strip at width 600 becomes 164; below width 436 it clamps to 0.
    return std::max(0, designWidth + clientWidth - DesignClientWidth);
}

namespace {
bool Sane(int value, int limit)
{
    return value >= MinClientSize && value <= limit;
}
} // namespace

TClientSize SaneClientSize(int width, int height, const TEdgeRect& workArea)
{
    TClientSize size;
    // Width and height are checked on their own, so a width of 150 becomes 400 while a sane height
    // is kept.
    size.Width = Sane(width, workArea.Right - workArea.Left) ? width : DefaultClientWidth;
    size.Height = Sane(height, workArea.Bottom - workArea.Top) ? height : DefaultClientHeight;
    return size;
}

TEdgeRect CentredInWorkArea(int width, int height, const TEdgeRect& workArea)
{
    TEdgeRect window;
    // A window wider than the work area gets a negative half offset; the max pins its left at the
    // work area's left, and it runs past the right edge.
    window.Left = std::max(workArea.Left, workArea.Left + (workArea.Right - workArea.Left - width) / 2);
    window.Top = std::max(workArea.Top, workArea.Top + (workArea.Bottom - workArea.Top - height) / 2);
    window.Right = window.Left + width;
    window.Bottom = window.Top + height;
    return window;
}

namespace {
bool StartsWithNoCase(const std::string& text, const char* prefix)
{
    size_t i = 0;
    for (; prefix[i] != '\0'; ++i)
        if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    return true;
}
} // namespace

std::string HomePage(const std::string& homeUrl, const std::string& siteUrl)
{
    // Anything else, an empty home page included, opens the site.
    return StartsWithNoCase(homeUrl, "http://") || StartsWithNoCase(homeUrl, "https://") ? homeUrl : siteUrl;
}

std::string FeedbackAddress(const std::string& forumUrl, const std::string& keyword)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string address = forumUrl + "/f?kw=";
    // Every byte is encoded, letters and digits too, so "ab" becomes "%61%62".
    for (const char character : keyword) {
        const auto byte = static_cast<unsigned char>(character);
        address += '%';
        address += digits[byte >> 4];
        address += digits[byte & 0x0F];
    }
    return address;
}
