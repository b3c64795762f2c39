/*
 * Loads string resources from the program's own module and reads the upgrade texts from the
 * selected language's block. It also gives the application title and shows error boxes captioned
 * with the wizard's title.
 */
#include "UpgraderText.h"

#include <windows.h>

#include <vector>

#include "Application.h"
#include "MessageBox.h"

std::string ResourceText(unsigned int id)
{
    // LoadStringA cuts a text that does not fit: grow until it fits with room to spare.
    std::vector<char> buffer(256);
    for (;;) {
        const int length = LoadStringA(GetModuleHandleA(nullptr), id, buffer.data(), static_cast<int>(buffer.size()));
        // A missing or empty resource gives an empty string.
        if (length <= 0)
            return std::string();
        // A length within two of the buffer size may have been cut, so the buffer grows fourfold:
        // 256, then 1024, and so on.
        if (static_cast<size_t>(length) < buffer.size() - 2)
            return std::string(buffer.data(), static_cast<size_t>(length));
        buffer.resize(buffer.size() * 4);
    }
}

std::string UpgraderText(int slot)
{
    // Slots outside 0 to 30 give an empty text, as does having no block selected yet.
    if (slot < 0 || slot >= UpgraderSlotCount || LanguageBase() == 0)
        return std::string();
    return ResourceText(LanguageBase() + static_cast<unsigned int>(slot));
}

std::string ApplicationTitle()
{
    // Without an application object the title is empty.
    return Application != nullptr ? Application->Title() : std::string();
}

void ShowUpgradeError(const std::string& text)
{
    ShowMessageBox(text, UpgraderText(usWizardCaption), MB_OK | MB_ICONERROR);
}

void ShowUpgradeError(int slot)
{
    ShowUpgradeError(UpgraderText(slot));
}
