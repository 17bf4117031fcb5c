#pragma once

// A request the caller built, sent raw, as every component sends it: XMLEnvio goes unchanged as the body to
// URLEnvio, under the SOAP action SoapActionEnvio, which is also the namespace of the header and body elements;
// the header's versaoDados is the first versao attribute of XMLEnvio (Versao). RetWS is the content of the reply's
// SOAP Body, whatever its prefix; Executar is true once a reply with a Body arrived (one without a Body fails as
// an empty reply does). Nothing is looked up in the services table and no file is written. An empty URLEnvio or
// SoapActionEnvio stops before sending with the base's "... não definido(a) para:" messages.
// TEnvioWebServiceDFe adds this to a component's web-service base (TServico).

#include <string>

#include "fiscal/dfe/AtributoVersao.h"
#include "fiscal/xml/XmlTags.h"

template <class TServico>
class TEnvioWebServiceDFe : public TServico {
public:
    using TServico::TServico;

    // Empties the reply and Versao; the request fields stay.
    void Clear() override {
        TServico::Clear();
        FVersao.clear();
    }

    std::string XMLEnvio;
    std::string URLEnvio;
    std::string SoapActionEnvio;

    // The versao attribute found in XMLEnvio by the last run; empty when it has none.
    const std::string& Versao() const { return FVersao; }

protected:
    void DefinirURL() override { this->URL = URLEnvio; }

    void DefinirServicoEAction() override {
        this->SoapAction = SoapActionEnvio;
        this->Servico = SoapActionEnvio;
    }

    void DefinirDadosMsg() override {
        FVersao = PrimeiroAtributoVersao(XMLEnvio);
        this->DadosMsg = XMLEnvio;
    }

    std::string GerarVersaoDadosSoap() override { return "<versaoDados>" + FVersao + "</versaoDados>"; }

    // A reply without a Body is no answer at all: it fails like an empty reply of any other service.
    bool TratarResposta() override {
        this->RetWS = LerConteudoTag(this->RetornoWS, "Body");
        this->ChecarRetornoWS();
        return true;
    }

    std::string MontarTextoErro(const std::exception& /*E*/) override {
        return "WebService: " + this->Servico + "\r\n- Inativo ou Inoperante tente novamente.";
    }

private:
    std::string FVersao;
};
