#pragma once

// A request the caller built, sent raw (fiscal/dfe/EnvioWebServiceDFe.h) as the body of mdfeDadosMsg. The header
// is the MDF-e one: the configured cUF and the request's versao.

#include <string>

#include "fiscal/dfe/EnvioWebServiceDFe.h"
#include "fiscal/mdfe/ROZuMDFeWebServices.h"

namespace mdfe {

class TMDFeEnvioWebService : public TEnvioWebServiceDFe<TMDFeWebService> {
public:
    explicit TMDFeEnvioWebService(TROZuMDFe& AOwner) : TEnvioWebServiceDFe(AOwner, servicos::EnvioWebService) {
        TMDFeEnvioWebService::Clear();
    }

    std::string ClassName() const override { return "TMDFeEnvioWebService"; }
};

}  // namespace mdfe
