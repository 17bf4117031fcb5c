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

// Where a request to an authority's web service failed, for the clerk's next step: before anything was sent (the
// certificate could not be used: missing, not opened, expired), in setting up the secure link (TLS: the server's
// certificate, the protocol), or at the authority itself (not reached, no answer in time, a server error).
enum class TEtapaFalhaDFe { Certificado, CanalSeguro, Autoridade };

// A failed request with its stage; the components raise it in place of their plain exception where the stage is
// known.
class EFalhaComunicacaoDFe : public VIVOvOVaRuruvizir {
public:
    EFalhaComunicacaoDFe(const std::string& Msg, TEtapaFalhaDFe AEtapa) : VIVOvOVaRuruvizir(Msg), Etapa(AEtapa) {}
    TEtapaFalhaDFe Etapa;
};
