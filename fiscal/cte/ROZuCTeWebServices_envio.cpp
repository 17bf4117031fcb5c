// A caller-built request sent raw to the caller's address and action.

#include "fiscal/cte/ROZuCTeWebServices_envio.h"

#include <cctype>

#include "fiscal/cte/ROZuCTe.h"
#include "fiscal/xml/XmlTags.h"

namespace cte {

namespace {

// The value of the first attribute named versao, quoted either way; empty when there is none.
std::string PrimeiroAtributoVersao(const std::string& XML) {
    constexpr const char* Nome = "versao=";
    for (size_t pos = XML.find(Nome); pos != std::string::npos; pos = XML.find(Nome, pos + 1)) {
        // Only a whole attribute name counts: "xversao=" is another attribute.
        if (pos == 0 || !std::isspace(static_cast<unsigned char>(XML[pos - 1]))) continue;
        const size_t aspa = pos + std::char_traits<char>::length(Nome);
        if (aspa >= XML.size() || (XML[aspa] != '"' && XML[aspa] != '\'')) continue;
        const size_t fim = XML.find(XML[aspa], aspa + 1);
        if (fim == std::string::npos) return "";
        return XML.substr(aspa + 1, fim - aspa - 1);
    }
    return "";
}

}  // namespace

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
