#pragma once
// How the stand-ins that watch a running client write down what reached it: one line per
// message, "reshow" or "copydata KIND SIZE SENDER HEXBYTES".

#include <windows.h>

#include <cstdio>
#include <string>

#include "SpyLog.h"

inline std::string CopyDataRecordLine(const COPYDATASTRUCT& record, WPARAM sender)
{
    char head[64];
    std::snprintf(head, sizeof(head), "copydata %lu %lu %u ", static_cast<unsigned long>(record.dwData),
                  static_cast<unsigned long>(record.cbData), static_cast<unsigned>(sender));
    std::string line = head;
    const auto* bytes = static_cast<const unsigned char*>(record.lpData);
    for (DWORD i = 0; bytes != nullptr && i < record.cbData; ++i) {
        char hex[3];
        std::snprintf(hex, sizeof(hex), "%02X", bytes[i]);
        line += hex;
    }
    return line;
}
