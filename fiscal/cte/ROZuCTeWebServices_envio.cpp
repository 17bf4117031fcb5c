// A caller-built request sent raw to the caller's address and action.

#include "fiscal/cte/ROZuCTeWebServices_envio.h"

#include "fiscal/cte/ROZuCTe.h"
#include "fiscal/dfe/AtributoVersao.h"
#include "fiscal/xml/XmlTags.h"

namespace cte {

TCTeEnvioWebService::TCTeEnvioWebService(TROZuCTe& AOwner) : TCTeWebService(AOwner) { TCTeEnvioWebService::Clear(); }

void TCTeEnvioWebService::Clear() {
    TCTeWebService::Clear();
    FVersao.clear();
}

void TCTeEnvioWebService::DefinirURL() { URL = URLEnvio; }

void TCTeEnvioWebService::DefinirServicoEAction() {
    SoapAction = SoapActionEnvio;
    Servico = SoapActionEnvio;
}

void TCTeEnvioWebService::DefinirDadosMsg() {
    FVersao = PrimeiroAtributoVersao(XMLEnvio);
    DadosMsg = XMLEnvio;
}

std::string TCTeEnvioWebService::GerarVersaoDadosSoap() { return "<versaoDados>" + FVersao + "</versaoDados>"; }

// A reply without a Body is no answer at all: it fails like an empty reply of any other service.
bool TCTeEnvioWebService::TratarResposta() {
    RetWS = LerConteudoTag(RetornoWS, "Body");
    ChecarRetornoWS();
    return true;
}

std::string TCTeEnvioWebService::MontarTextoErro(const std::exception& /*E*/) {
    return "WebService: " + Servico + "\r\n- Inativo ou Inoperante tente novamente.";
}

}  // namespace cte
