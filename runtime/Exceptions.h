/*
 * Declares a printf-style formatting helper and an exception tree rooted at Exception. The two
 * file errors and the read error all derive from EStreamError, so a single handler can catch every
 * stream error.
 */
#pragma once
// The runtime's error classes: every error is an exception carrying a formatted message.

#include <stdexcept>
#include <string>

// The attribute lets GCC and Clang check the arguments against the format string.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    std::string Message() const { return what(); }
};

// Each class made here has only an explicit constructor that takes the message.
#define VOKARO_EXCEPTION(Name, Base)                                    \
    class Name : public Base {                                          \
    public:                                                             \
        explicit Name(const std::string& message) : Base(message) {}    \
    }

VOKARO_EXCEPTION(EAssertionFailed, Exception);
VOKARO_EXCEPTION(EConvertError, Exception);
VOKARO_EXCEPTION(EListError, Exception);
VOKARO_EXCEPTION(EStreamError, Exception);
VOKARO_EXCEPTION(EFCreateError, EStreamError);
VOKARO_EXCEPTION(EFOpenError, EStreamError);
VOKARO_EXCEPTION(EReadError, EStreamError);
VOKARO_EXCEPTION(EInvalidOperation, Exception);

#undef VOKARO_EXCEPTION

// An operating-system error: the platform's error code and its text.
class EOSError : public Exception {
public:
    EOSError(unsigned long code, const std::string& message) : Exception(message), ErrorCode(code) {}
    // Const, so the code is fixed when the exception is built.
    const unsigned long ErrorCode;
};
