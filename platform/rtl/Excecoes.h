#pragma once

#include <stdexcept>
#include <string>

// The general failures of the runtime and of every layer above it. Messages are Portuguese texts, used unchanged.

// Base of every failure the system raises on purpose.
class EROZuException : public std::runtime_error {
public:
    explicit EROZuException(const std::string& Msg) : std::runtime_error(Msg) {}
};

// A value that cannot be converted to the type asked for (a text that is no date, no number, no Boolean).
class EConvertError : public std::runtime_error {
public:
    explicit EConvertError(const std::string& Msg) : std::runtime_error(Msg) {}
};

// A file that cannot be opened, read or written (the name and the system's reason are in the message).
class EInOutError : public std::runtime_error {
public:
    explicit EInOutError(const std::string& Msg) : std::runtime_error(Msg) {}
};

// The silent abort: ends the running operation without any message. Handlers that show failures to the user
// catch it first and show nothing.
class EAbort : public std::runtime_error {
public:
    EAbort() : std::runtime_error("Operation aborted") {}
};
