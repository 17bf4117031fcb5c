#pragma once

#include <exception>
#include <optional>
#include <string>

#include "fiscal/xml/ROZuException.h"

// A request to the authority that got no answer, as every road that tells it reads it: its stage, when the
// component knew it (before anything was sent, the secure link, the authority itself; none: another failure, such as
// a reply that could not be read), and its text.
struct TFalhaSefaz {
    std::optional<TEtapaFalhaDFe> Etapa;
    std::string Texto;
    // Only an authority out of reach calls for the outage's steps (a new CT-e in contingency).
    bool ForaDoAr() const { return Etapa == TEtapaFalhaDFe::Autoridade; }
    // The request never left this station: the certificate could not be used, or the secure link was not set up.
    bool AntesDoPedido() const { return Etapa == TEtapaFalhaDFe::Certificado || Etapa == TEtapaFalhaDFe::CanalSeguro; }
};

// The failure of a fiscal worker's task; none for a task the clerk cancelled.
std::optional<TFalhaSefaz> FalhaDaSefaz(std::exception_ptr Erro);
