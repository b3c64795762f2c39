#pragma once
// Which menu items a popup menu shows and with what captions, free of platform calls.
// Captions are GBK texts; "&" marks the hot key letter that follows it, "&&" is a plain "&".

#include <string>
#include <vector>

struct TMenuSourceItem {
    std::string Caption;
    bool Visible = true;
    bool Separator = false;
};

struct TMenuEntry {
    // Index of the item in the menu's list.
    size_t Source = 0;
    std::string Caption;
    bool Separator = false;
    // Lower-case hot key letter or digit, 0 for none.
    char HotKey = 0;
};

// Leaves out invisible items; with lineReduction also separators at the start, at the end and
// after another separator; with autoHotKeys gives each item without a hot key the first ASCII
// letter or digit of its caption that no other item uses.
std::vector<TMenuEntry> ArrangeMenu(const std::vector<TMenuSourceItem>& items, bool autoHotKeys, bool lineReduction);

// The hot key a caption marks with "&", lower case, or 0.
char CaptionHotKey(const std::string& caption);

// The first entry whose hot key is the typed character, letter case ignored, or -1. Hot keys
// are ASCII letters and digits, so a byte of a double-byte character never matches.
int FindHotKeyEntry(const std::vector<TMenuEntry>& entries, char key);
