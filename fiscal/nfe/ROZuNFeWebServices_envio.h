#pragma once

// A request the caller built, sent raw (fiscal/dfe/EnvioWebServiceDFe.h) as the body of nfeDadosMsg; before
// layout 4.00 the header carries the configured cUF and the request's versao. The component's status is
// stEnvioWebService while it runs.

#include <string>

#include "fiscal/dfe/EnvioWebServiceDFe.h"
#include "fiscal/nfe/ROZuNFeWebServices.h"

namespace nfe {

class TNFeEnvioWebService : public TEnvioWebServiceDFe<TNFeWebService> {
public:
    explicit TNFeEnvioWebService(TROZuNFe& AOwner) : TEnvioWebServiceDFe(AOwner) { TNFeEnvioWebService::Clear(); }

    std::string ClassName() const override { return "TNFeEnvioWebService"; }
    void Clear() override {
        TEnvioWebServiceDFe::Clear();
        FStatus = stEnvioWebService;
    }
};

}  // namespace nfe
