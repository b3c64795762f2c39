/*
 * Keeps the one installed error report in a function-local static and hands it the text of the
 * error being handled, falling back to standard error when none is installed or the report itself
 * throws.
 */
#include "Boundary.h"

#include <cstdio>
#include <exception>

namespace {
TErrorReport& InstalledReport()
{
    static TErrorReport report;
    return report;
}

std::string CurrentErrorText()
{
    try {
        // Rethrowing the active exception lets its type be checked; outside a catch block this
        // would terminate the process.
        throw;
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "Unknown error";
    }
}

void WriteToStandardError(const std::string& message) noexcept
{
    std::fprintf(stderr, "%s\n", message.c_str());
}
} // namespace

void SetErrorReport(TErrorReport report)
{
    InstalledReport() = std::move(report);
}

void ReportCurrentError() noexcept
{
    const std::string message = CurrentErrorText();
    try {
        if (InstalledReport()) {
            InstalledReport()(message);
            return;
        }
    } catch (...) {
        // The report itself failed: the text still goes somewhere.
    }
    WriteToStandardError(message);
}
