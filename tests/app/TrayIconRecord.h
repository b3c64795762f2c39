#pragma once
// How the tray-icon spy writes down what a running client hands the shell's notification
// area: one line per call, "ACTION FLAGS TIP" (ACTION add, modify, delete, version or other;
// FLAGS the data's flags in hexadecimal; TIP the hint, present when the flags carry NIF_TIP).

#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

// The environment variable that names the log: a client started while it is set writes there.
constexpr const char* TrayIconLogVariable = "VOKARO_TRAY_ICON_LOG";

struct TTrayIconCall {
    std::string Action;
    unsigned Flags = 0;
    std::string Tip;
};

inline std::string TrayIconCallLine(DWORD message, const NOTIFYICONDATAA& data)
{
    const char* action = message == NIM_ADD          ? "add"
                         : message == NIM_MODIFY     ? "modify"
                         : message == NIM_DELETE     ? "delete"
                         : message == NIM_SETVERSION ? "version"
                                                     : "other";
    char head[32];
    std::snprintf(head, sizeof(head), "%s %x ", action, data.uFlags);
    // The hint buffer may lack its NUL; the line takes what the shell would read.
    const std::string tip(data.szTip, strnlen(data.szTip, sizeof(data.szTip)));
    return head + ((data.uFlags & NIF_TIP) != 0 ? tip : std::string());
}

inline std::vector<TTrayIconCall> ParseTrayIconCalls(const std::string& log)
{
    std::vector<TTrayIconCall> calls;
    std::istringstream lines(log);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t action = line.find(' ');
        const size_t flags = action == std::string::npos ? action : line.find(' ', action + 1);
        if (flags == std::string::npos)
            continue;
        TTrayIconCall call;
        call.Action = line.substr(0, action);
        call.Flags = std::stoul(line.substr(action + 1, flags - action - 1), nullptr, 16);
        call.Tip = line.substr(flags + 1);
        calls.push_back(call);
    }
    return calls;
}
