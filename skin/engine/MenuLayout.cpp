/*
 * Builds a popup menu's visible entries from its items, platform-free. VisibleEntries drops hidden
 * items and, on request, stray separators, and it reads each caption's explicit "&" hot key.
 * ArrangeMenu then gives the remaining items the first unused ASCII letter or digit, marking it
 * with "&". FindHotKeyEntry maps a typed key back to an entry. GBK lead bytes are skipped with
 * their trail byte everywhere, so a trail byte is never read as a letter.
 */
#include "MenuLayout.h"

#include "AsciiText.h"

namespace {
bool IsLeadByte(unsigned char byte)
{
    return byte >= 0x81 && byte <= 0xFE;
}

char LowerKey(char c)
{
    return IsAsciiLetter(c) || IsAsciiDigit(c) ? AsciiLower(c) : '\0';
}

std::vector<TMenuEntry> VisibleEntries(const std::vector<TMenuSourceItem>& items, bool lineReduction)
{
    std::vector<TMenuEntry> entries;
    for (size_t i = 0; i < items.size(); ++i) {
        const TMenuSourceItem& item = items[i];
        if (!item.Visible)
            continue;
        // A separator is kept only after a non-separator entry, so one at the start or right after
        // another separator is dropped.
        if (lineReduction && item.Separator && (entries.empty() || entries.back().Separator))
            continue;
        entries.push_back(TMenuEntry{i, item.Caption, item.Separator, item.Separator ? '\0' : CaptionHotKey(item.Caption)});
    }
    if (lineReduction && !entries.empty() && entries.back().Separator)
        entries.pop_back();
    return entries;
}

// Marks the first free letter or digit of the entry's caption; double-byte characters are
// skipped whole, since their second byte may look like a letter.
void AssignHotKey(TMenuEntry& entry, std::string& used)
{
    const std::string& caption = entry.Caption;
    for (size_t i = 0; i < caption.size(); ++i) {
        if (IsLeadByte(static_cast<unsigned char>(caption[i]))) {
            // The extra step plus the loop's own step passes over the trail byte.
            ++i;
            continue;
        }
        const char key = LowerKey(caption[i]);
        if (key != 0 && used.find(key) == std::string::npos) {
            // "&" goes in front of the chosen character, and the early return gives each entry at
            // most one key.
            entry.Caption.insert(i, 1, '&');
            entry.HotKey = key;
            used.push_back(key);
            return;
        }
    }
}
} // namespace

char CaptionHotKey(const std::string& caption)
{
    for (size_t i = 0; i < caption.size(); ++i) {
        if (IsLeadByte(static_cast<unsigned char>(caption[i]))) {
            ++i;
        } else if (caption[i] == '&' && i + 1 < caption.size()) {
            if (caption[i + 1] != '&')
                return LowerKey(caption[i + 1]);
            ++i;
        }
    }
    return 0;
}

std::vector<TMenuEntry> ArrangeMenu(const std::vector<TMenuSourceItem>& items, bool autoHotKeys, bool lineReduction)
{
    std::vector<TMenuEntry> entries = VisibleEntries(items, lineReduction);
    if (!autoHotKeys)
        return entries;
    std::string used;
    // Explicit hot keys are collected first, so an automatic key never takes a letter an earlier
    // or later item already claims.
    for (const TMenuEntry& entry : entries)
        if (entry.HotKey != 0)
            used.push_back(entry.HotKey);
    for (TMenuEntry& entry : entries)
        if (!entry.Separator && entry.HotKey == 0)
            AssignHotKey(entry, used);
    return entries;
}

int FindHotKeyEntry(const std::vector<TMenuEntry>& entries, char key)
{
    // A key that is no ASCII letter or digit cannot be a hot key and matches nothing.
    const char lower = LowerKey(key);
    if (lower == 0)
        return -1;
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].HotKey == lower)
            return static_cast<int>(i);
    return -1;
}
