/*
 * Places a form relative to the screen's full size and breaks text into lines, as the center's
 * windows need for their position and their memo.
 */
#include "ScreenCorner.h"

#include <windows.h>

void PlaceInScreenCorner(TForm& form, int rightMargin, int bottomMargin)
{
    form.MoveTo(GetSystemMetrics(SM_CXSCREEN) - form.Width() - rightMargin,
                GetSystemMetrics(SM_CYSCREEN) - form.Height() - bottomMargin);
}

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            lines.push_back(line);
            line.clear();
            // A "\r\n" pair counts as one break because the index skips its "\n", so "a\r\nb"
            // gives "a" and "b" with no empty line between.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            line += text[i];
        }
    }
    // A trailing break adds no empty last line: "a\n" gives only "a".
    if (!line.empty())
        lines.push_back(line);
    return lines;
}
