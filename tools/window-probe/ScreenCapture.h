#pragma once
// Saving what the screen shows, as the user sees it.

#include <windows.h>

#include <string>

// Saves the part of the screen inside the area (clipped to the desktop) as a 24-bit BMP file.
bool SaveScreenArea(const RECT& area, const std::string& fileName);
