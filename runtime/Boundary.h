#pragma once
// The edge of every window procedure, thread entry and platform callback: no error crosses it.
// An error that reaches the edge goes to the one error report. The application object installs
// its message box as the report; without one, the error's text goes to the standard error
// stream.

#include <functional>
#include <string>

using TErrorReport = std::function<void(const std::string& message)>;

// Installs report; an empty one restores the standard error stream.
void SetErrorReport(TErrorReport report);
// Hands the error being handled to the report. Only inside a catch block.
void ReportCurrentError() noexcept;

// Runs body; an error it raises is reported and fallback is answered instead.
template <class R, class F>
R AtBoundary(R fallback, F&& body) noexcept
{
    try {
        return body();
    } catch (...) {
        ReportCurrentError();
        return fallback;
    }
}

template <class F>
void AtBoundary(F&& body) noexcept
{
    try {
        body();
    } catch (...) {
        ReportCurrentError();
    }
}
