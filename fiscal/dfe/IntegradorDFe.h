#pragma once

#include <string>

#include "fiscal/dfe/ROZuComponent.h"
#include "platform/rtl/StringList.h"

// The payment integrator a document component may hold: when one is attached, the web-service calls hand their
// SOAP envelope to it instead of sending it over HTTPS. Only the contract lives here; the client that talks to
// the integrator derives from it and is attached to a component with SetIntegrador.
class TIntegradorDFe : public TROZuComponent {
public:
    TStringList Parametros;      // name=value lines sent with the next request
    TStringList Respostas;       // the fields of the last reply, in order
    std::string NomeComponente;  // the integrator's component that takes the request ("NFE", "NFCE", ...)
    std::string NomeMetodo;      // the method called on it

    // NomeMetodo := Nome, with "H" in front in the homologation (test) environment.
    void SetNomeMetodo(const std::string& Nome, bool Homologacao) { NomeMetodo = (Homologacao ? "H" : "") + Nome; }

    // Session number 0, NomeMetodo and NomeComponente empty, Parametros empty. Never fails.
    virtual void Clear() = 0;
    // Sends the request (with "numeroSessao=" first when AdicionarNumeroSessao) and returns the reply, split
    // into Respostas; failures raise the integrator's own exception.
    virtual std::string Enviar(bool AdicionarNumeroSessao) = 0;
};
