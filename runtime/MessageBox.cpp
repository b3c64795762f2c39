/*
 * Owned by this thread's active window, or by none without one.
 */
#include "MessageBox.h"

#include <windows.h>

int ShowMessageBox(const std::string& text, const std::string& caption, unsigned int flags)
{
    return MessageBoxA(GetActiveWindow(), text.c_str(), caption.c_str(), flags);
}
