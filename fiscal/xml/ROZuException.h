#pragma once

#include <string>

#include "platform/rtl/Excecoes.h"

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
