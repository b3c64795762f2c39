#pragma once
// The document mode the platform's browser control uses for this program.

#include <cstdint>

// The browser-emulation value that asks for the newest document mode whatever the page
// declares.
constexpr uint32_t ModernDocumentMode = 11001;

// Records ModernDocumentMode for this program's file name under the current user's feature
// control key, so that the control does not draw pages in its legacy mode. The control reads
// the value when it first loads in a process. False when the value cannot be written.
bool DeclareModernDocumentMode();
