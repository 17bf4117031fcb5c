#pragma once

// A request the caller built, sent raw (fiscal/dfe/EnvioWebServiceDFe.h) as the body of cteDadosMsg. The header
// is the CT-e one: the configured cUF and the request's versao; the component's status stays idle.

#include <string>

#include "fiscal/cte/ROZuCTeWebServices.h"
#include "fiscal/dfe/EnvioWebServiceDFe.h"

namespace cte {

class TCTeEnvioWebService : public TEnvioWebServiceDFe<TCTeWebService> {
public:
    explicit TCTeEnvioWebService(TROZuCTe& AOwner) : TEnvioWebServiceDFe(AOwner) { TCTeEnvioWebService::Clear(); }

    std::string ClassName() const override { return "TCTeEnvioWebService"; }
};

}  // namespace cte
