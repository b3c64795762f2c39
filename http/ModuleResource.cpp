/*
 * Copies a module's resource into a stream and reports every failure as false.
 */
#include "InternetUtilsWin.h"

#include "Stream.h"

bool ResourceToStream(HMODULE module, const char* name, const char* type, TStream* stream)
{
    if (stream == nullptr)
        return false;
    HRSRC resource = FindResourceA(module, name, type);
    if (resource == nullptr)
        return false;
    // Resource memory belongs to the module: nothing here needs releasing.
    HGLOBAL loaded = LoadResource(module, resource);
    const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
    const DWORD size = SizeofResource(module, resource);
    if (bytes == nullptr || size == 0)
        return false;
    try {
        // A short write counts as failure, and any exception from the stream becomes false instead
        // of leaving the function.
        return stream->Write(bytes, size) == static_cast<int64_t>(size);
    } catch (...) {
        return false;
    }
}
