// A caller-built request sent raw to the caller's address and action.

#include "fiscal/mdfe/ROZuMDFeWebServices_envio.h"

#include "fiscal/dfe/AtributoVersao.h"
#include "fiscal/xml/XmlTags.h"

namespace mdfe {

TMDFeEnvioWebService::TMDFeEnvioWebService(TROZuMDFe& AOwner) : TMDFeWebService(AOwner, servicos::EnvioWebService) {
    TMDFeEnvioWebService::Clear();
}

void TMDFeEnvioWebService::Clear() {
    TMDFeWebService::Clear();
    FVersao.clear();
}

void TMDFeEnvioWebService::DefinirURL() { URL = URLEnvio; }

void TMDFeEnvioWebService::DefinirServicoEAction() {
    SoapAction = SoapActionEnvio;
    Servico = SoapActionEnvio;
}

void TMDFeEnvioWebService::DefinirDadosMsg() {
    FVersao = PrimeiroAtributoVersao(XMLEnvio);
    DadosMsg = XMLEnvio;
}

std::string TMDFeEnvioWebService::GerarVersaoDadosSoap() { return "<versaoDados>" + FVersao + "</versaoDados>"; }

// A reply without a Body is no answer at all: it fails like an empty reply of any other service.
bool TMDFeEnvioWebService::TratarResposta() {
    RetWS = LerConteudoTag(RetornoWS, "Body");
    ChecarRetornoWS();
    return true;
}

std::string TMDFeEnvioWebService::MontarTextoErro(const std::exception& /*E*/) {
    return "WebService: " + Servico + "\r\n- Inativo ou Inoperante tente novamente.";
}

}  // namespace mdfe
