#pragma once

#include <string>

#include "fiscal/dfe/ROZuComponent.h"
#include "platform/rtl/StringList.h"

// The payment integrator a document component may hold: when one is attached, the web-service calls hand their
// SOAP envelope to it instead of sending it over HTTPS. Only the contract lives here; the client that talks to
// the integrator derives from it and registers nowhere else.
class TROZuIntegrador : public TROZuComponent {
public:
    TStringList Parametros;  // name=value lines sent with the next request
    TStringList Respostas;   // the fields of the last reply, in order

    // Session number 0, no method or component name, Parametros empty. Never fails.
    virtual void Clear() = 0;
    // Sends the request (with "numeroSessao=" first when AdicionarNumeroSessao) and returns the reply, split
    // into Respostas; failures raise the integrator's own exception.
    virtual std::string Enviar(bool AdicionarNumeroSessao) = 0;
};
