#pragma once

// A request the caller built, sent raw: XMLEnvio goes unchanged as the body of mdfeDadosMsg to URLEnvio, under
// the SOAP action SoapActionEnvio, which is also the namespace of the header and body elements. The header is
// the MDF-e one: the configured cUF and, as versaoDados, the first versao attribute of XMLEnvio (Versao). RetWS is
// the content of the reply's SOAP Body, whatever its prefix; Executar is true once a reply with a Body arrived
// (one without a Body fails as an empty reply does). Nothing is looked up in the services table and no file is
// written. An empty URLEnvio or SoapActionEnvio stops before sending with the base's "... não definido(a) para:"
// messages.

#include <string>

#include "fiscal/mdfe/ROZuMDFeWebServices.h"

namespace mdfe {

class TMDFeEnvioWebService : public TMDFeWebService {
public:
    explicit TMDFeEnvioWebService(TROZuMDFe& AOwner);

    std::string ClassName() const override { return "TMDFeEnvioWebService"; }
    // Empties the reply and Versao; the request fields stay.
    void Clear() override;

    std::string XMLEnvio;
    std::string URLEnvio;
    std::string SoapActionEnvio;

    // The versao attribute found in XMLEnvio by the last run; empty when it has none.
    const std::string& Versao() const { return FVersao; }

protected:
    void DefinirServicoEAction() override;
    void DefinirURL() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    std::string MontarTextoErro(const std::exception& E) override;
    std::string GerarVersaoDadosSoap() override;

private:
    std::string FVersao;
};

}  // namespace mdfe
