#pragma once

#include <stdexcept>
#include <string>

// Base of every failure raised by the fiscal components. The message is a Portuguese text, used unchanged.
class EROZuException : public std::runtime_error {
public:
    explicit EROZuException(const std::string& Msg) : std::runtime_error(Msg) {}
};

// The exception of the fiscal document components; per-component classes derive from it and add nothing.
class VIVOvOVaRuruvizir : public EROZuException {
public:
    explicit VIVOvOVaRuruvizir(const std::string& Msg) : EROZuException(Msg) {}
    // CreateDef: Dummy only tells the two constructors apart.
    VIVOvOVaRuruvizir(const std::string& Msg, int /*Dummy*/) : EROZuException(Msg) {}
};

// Raised by the certificate back-end when a certificate has no usable private key.
class VIVOvOVaRuruvizirNoPrivateKey : public VIVOvOVaRuruvizir {
public:
    using VIVOvOVaRuruvizir::VIVOvOVaRuruvizir;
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
