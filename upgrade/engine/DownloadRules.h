#pragma once
// Checks on what a server hands the engine, before it reaches the program folder or the helper.
// Both build on every toolchain and read nothing outside the bytes given.

#include <cstddef>
#include <cstdint>
#include <string>

// Whether a file name taken from a URL may name a file in the program folder: not empty, not
// "." or "..", no control bytes, none of <>:"|?*\/, no trailing dot or blank (the file system
// would drop them), and no device name (CON, PRN, AUX, NUL, COM1-9, LPT1-9, with or without an
// extension).
bool IsSafeDownloadName(const std::string& name);

// How many leading bytes of a file IsPortableExecutable needs at most.
constexpr size_t ExecutableHeadSize = 4096;

// Whether the leading bytes of a file start an executable image: the "MZ" header, and the
// "PE\0\0" signature with a file header where the "MZ" header points, inside the bytes given.
bool IsPortableExecutable(const uint8_t* head, size_t size);
